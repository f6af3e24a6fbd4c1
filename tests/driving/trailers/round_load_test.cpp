// Logs and pipes are round: on a flat deck they roll off in the first turn. The log trailer's side
// stakes keep every one of them aboard through a tight turn at town speed.
#include <cmath>

#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct RoundLoad : TrailerFixture, ::testing::WithParamInterface<int> {
    RoundLoad() : TrailerFixture({0.0f}, "log-trailer", GetParam()) {}

    // Drives the coupled truck round a circle of `radius` at `speed` for `seconds`.
    void Circle(float radius, float speed, float seconds) {
        const float turnRate = speed / radius;  // rad/s
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            const glm::vec3 v = truck->transform().forward() * speed;
            truckBody->SetVelocity({v.x, truckBody->velocity().y, v.z});
            truckBody->SetAngularVelocity({0.0f, turnRate, 0.0f});
            world.Frame(kFrame);
        }
        truckBody->SetVelocity(glm::vec3(0.0f));
        truckBody->SetAngularVelocity(glm::vec3(0.0f));
        Frames(60);
    }
};

TEST_P(RoundLoad, StaysAboardThroughATightTurn) {
    Couple();
    const int loaded = Trailer().CountItemsOnTrailer();
    ASSERT_GT(loaded, 0);
    Drive(12.0f, 4.0f);
    Circle(18.0f, 6.0f, 8.0f);  // about 0.2 g sideways, a yard corner taken briskly
    EXPECT_EQ(Trailer().CountItemsOnTrailer(), loaded);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
}

// Layout 0 carries logs, layout 1 pipes.
INSTANTIATE_TEST_SUITE_P(LogTrailer, RoundLoad, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Logs" : "Pipes"; });

}  // namespace
}  // namespace hv::testing
