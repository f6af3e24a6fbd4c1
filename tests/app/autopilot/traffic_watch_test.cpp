// Which cars the autopilot gives way to: those that will meet the truck soon, not those near it now.
#include <gtest/gtest.h>

#include "app/autopilot/traffic_watch.h"

namespace hv::app {
namespace {

TEST(TrafficWatch, GivesWayOnlyToCarsThatWillMeetTheTruck) {
    // The truck at the origin drives along +Z at 10 m/s unless a case says otherwise.
    struct Case {
        const char* what;
        glm::vec3 truckVelocity, car, carVelocity;
        bool meets;
    };
    const glm::vec3 north{0, 0, 10};
    const Case cases[] = {
        {"a bus crossing the junction ahead from the right", north, {20, 0, 20}, {-10, 0, 0}, true},
        {"a car crossing well after the truck has passed", north, {40, 0, 5}, {-10, 0, 0}, false},
        {"a car in the next lane going the same way", north, {3.5f, 0, 10}, {0, 0, 10}, false},
        {"a car coming the other way in its own lane", north, {-6, 0, 40}, {0, 0, -10}, false},
        {"a car coming the other way in the next lane", north, {-3.5f, 0, 40}, {0, 0, -10}, false},
        {"a car coming the other way over the centre line", north, {-2.0f, 0, 40}, {0, 0, -10}, true},
        {"a car coming head on in the truck's lane", north, {0, 0, 40}, {0, 0, -10}, true},
        {"a car stopped in the lane ahead", north, {0, 0, 20}, {0, 0, 0}, true},
        {"a car stopped beyond the horizon", north, {0, 0, 80}, {0, 0, 0}, false},
        {"a car close by but driving away", north, {0, 0, 3}, {0, 0, 20}, false},
        {"a stopped truck and a parked car beside the road", {0, 0, 0}, {6, 0, 5}, {0, 0, 0}, false},
        {"heights do not matter", north, {20, 5, 20}, {-10, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnCollisionCourse({0, 0, 0}, c.truckVelocity, c.car, c.carVelocity, 3.0f, 4.5f), c.meets)
            << c.what;
}

}  // namespace
}  // namespace hv::app

namespace hv::app {
namespace {

// Two stand-in cars: only their addresses are used, as keys.
const GameObject* const kCarA = reinterpret_cast<const GameObject*>(0x10);
const GameObject* const kCarB = reinterpret_cast<const GameObject*>(0x20);
const GameObject* const kCarC = reinterpret_cast<const GameObject*>(0x30);

TEST(TrafficWatch, CountsACarNudgedOnTheSpotAsStandingAndAMovingOneAsNot) {
    TrafficWatch watch;
    // Car A stands 10 m ahead of the truck, rocked back and forth by the rig; car B drives across 20 m ahead;
    // car C waits at the roadside, 40 m off.
    for (int frame = 0; frame < 300; ++frame) {
        watch.BeginFrame();
        const float rock = static_cast<float>(frame % 60 < 30 ? frame % 60 : 60 - frame % 60) / 30.0f;
        watch.See(kCarA, {0.0f, 0.0f, 10.0f + rock}, 1.0f / 60.0f);
        watch.See(kCarB, {-40.0f + frame * (10.0f / 60.0f), 0.0f, 20.0f}, 1.0f / 60.0f);
        watch.See(kCarC, {6.0f, 0.0f, 40.0f}, 1.0f / 60.0f);
    }
    const auto ahead = watch.NearestInBand({0, 0, 0}, {0, 0, 1}, 1.8f, 30.0f);
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NEAR(ahead->along, 10.5f, 0.6f);
    EXPECT_GT(ahead->stillFor, 4.0f);
    // Only the moving car is traffic to wait for.
    EXPECT_TRUE(watch.MovingNear({10, 0, 20}, 5.0f));
    EXPECT_FALSE(watch.MovingNear({6, 0, 40}, 5.0f));
}

TEST(TrafficWatch, TheNextLaneIsClearOnlyWithoutCarsInItOrComingUpIt) {
    // The truck at the origin heading +Z; the next lane 3.5 m to its left (-X).
    struct Case {
        const char* what;
        glm::vec3 car, velocity;
        bool clear;
    };
    const Case cases[] = {
        {"a car standing beside the one to pass", {-3.5f, 0, 10}, {0, 0, 0}, false},
        {"a car coming the other way, 150 m off at 12 m/s", {-3.5f, 0, 150}, {0, 0, -12}, false},
        {"a car coming the other way, far off", {-3.5f, 0, 400}, {0, 0, -12}, true},
        {"a car in the truck's own lane", {0, 0, 20}, {0, 0, 0}, true},
        {"a car in the next lane well behind the truck", {-3.5f, 0, -30}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        TrafficWatch watch;
        for (int frame = 0; frame < 10; ++frame) {
            watch.BeginFrame();
            watch.See(kCarA, c.car + c.velocity * (frame / 60.0f - 9.0f / 60.0f), 1.0f / 60.0f);
        }
        EXPECT_EQ(watch.BandClear({0, 0, 0}, {0, 0, 1}, -3.5f, 2.2f, 10.0f, 50.0f, 12.0f), c.clear) << c.what;
    }
}

}  // namespace
}  // namespace hv::app
