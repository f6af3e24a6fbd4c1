// Logs and pipes are round: on a flat deck they roll off in the first turn. The log trailer's side
// stakes keep every one of them aboard through a tight turn at town speed.
#include <algorithm>

#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct RoundLoad : TrailerFixture, ::testing::WithParamInterface<int> {
    RoundLoad() : TrailerFixture({0.0f}, "log-trailer") {}

    // Drives the coupled truck round a circle of `radius` at `speed` for `seconds`, speeding up and
    // steering in over the first two seconds and out over the last two, as a driver would.
    void Circle(float radius, float speed, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int f = 0; f < frames; ++f) {
            const float t = static_cast<float>(f) * kFrame;
            const float share = std::min({1.0f, t / 2.0f, (seconds - t) / 2.0f});
            const glm::vec3 v = truck->transform().forward() * (speed * share);
            truckBody->SetVelocity({v.x, truckBody->velocity().y, v.z});
            truckBody->SetAngularVelocity({0.0f, speed * share / radius, 0.0f});
            world.Frame(kFrame);
        }
        truckBody->SetVelocity(glm::vec3(0.0f));
        truckBody->SetAngularVelocity(glm::vec3(0.0f));
        Frames(60);
    }
};

TEST_P(RoundLoad, StaysAboardThroughATightTurn) {
    Trailer().SpawnRegularTrailerItems(GetParam());
    Frames(30);
    Couple();
    const int loaded = Trailer().CountItemsOnTrailer();
    ASSERT_GT(loaded, 0);
    Circle(12.0f, 7.0f, 8.0f);  // about 0.4 g sideways: a tight corner taken briskly
    EXPECT_EQ(Trailer().CountItemsOnTrailer(), loaded);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
}

// Layout 0 carries logs, layout 1 pipes.
INSTANTIATE_TEST_SUITE_P(LogTrailer, RoundLoad, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Logs" : "Pipes"; });

}  // namespace
}  // namespace hv::testing
