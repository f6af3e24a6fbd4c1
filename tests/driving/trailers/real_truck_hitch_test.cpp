// The shipped trucks on the shipped trailers: built the way the game scene builds them, coupled through
// the real slide and joint, then hauled on their own engine. Guards the hitch against blowing up once
// the trailer lands on the fifth wheel.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "real_rig_fixture.h"

namespace hv::testing {
namespace {

struct HitchCase {
    int truck;
    std::string trailer;
};

std::string CaseName(const ::testing::TestParamInfo<HitchCase>& info) {
    std::string name = "truck" + std::to_string(info.param.truck) + "_" + info.param.trailer;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class RealTruckHitchTest : public ::testing::TestWithParam<HitchCase>, public RealRig {
protected:
    RealTruckHitchTest() : RealRig(GetParam().truck, GetParam().trailer) {}

    RigidBody& TrailerBody() { return *Trailer().Body(); }

    // Speeds sane and the trailer's kingpin on the hitch, its body behind the truck.
    void ExpectSane(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_LT(glm::length(TruckBody().velocity()), 25.0f);
        EXPECT_LT(glm::length(TrailerBody().velocity()), 25.0f);
        EXPECT_LT(glm::length(TrailerBody().angularVelocity()), 5.0f);
        const glm::vec3 anchor = TruckAt().TransformPoint(hitch->jointAnchorPos);
        EXPECT_LT(glm::distance(anchor, TrailerAt().position()), 0.5f);
        // The trailer's middle lies behind the hitch, along the truck's tail.
        const glm::vec3 middle = TrailerAt().TransformPoint({0.0f, 0.0f, -5.0f});
        EXPECT_LT(glm::dot(middle - anchor, TruckAt().forward()), -3.0f);
        EXPECT_GT(TruckAt().up().y, 0.9f);
        EXPECT_GT(TrailerAt().up().y, 0.9f);
    }
};

TEST_P(RealTruckHitchTest, CouplesAndHaulsAThousandStepsAtLowSpeed) {
    Couple();  // backed up, linked, the slide and the joint
    if (HasFatalFailure()) return;
    ExpectSane("right after the link");

    // A slow pull away, gentle S-bends, a stop; about a thousand physics steps in all.
    float top = 0.0f;
    for (int step = 0; step < 1000; ++step) {
        const float speed = Speed();
        top = std::max(top, speed);
        const float steer = 0.3f * std::sin(static_cast<float>(step) * 0.01f);
        if (step < 850)
            Drive(speed < 4.0f ? 0.5f : 0.0f, speed > 5.0f ? 0.3f : 0.0f, steer);
        else
            Drive(0.0f, speed > 0.3f ? 1.0f : 0.0f);
        Frames(1);
        if (step % 100 == 99) ExpectSane("after " + std::to_string(step + 1) + " steps");
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(top, 2.0f) << "the truck never pulled the trailer away";
    EXPECT_NE(hitch->SelfJoint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedTrucksAndTrailers, RealTruckHitchTest,
                         ::testing::Values(HitchCase{0, "flatbed"}, HitchCase{1, "log-trailer"},
                                           HitchCase{2, "lowboy"}, HitchCase{0, "container-chassis"}),
                         CaseName);

}  // namespace
}  // namespace hv::testing
