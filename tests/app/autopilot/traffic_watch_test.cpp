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
