// On a real city-grid junction of the second map: a car goes into the junction only when its way out
// has room for it, instead of stopping inside across the lanes that cross its way and holding their
// queues (round a block, queues held like that wait for each other for good).
#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct JunctionExitTest : TrafficFixture {
    JunctionExitTest() { UseMap(RoadLayoutsOf(ShippedContent().maps[1])); }
    // The lane starting within 0.5 m of `point` (of a length in [minLength, maxLength]), or -1.
    int LaneStartingAt(const glm::vec3& point, float minLength, float maxLength) {
        for (int l = 0; l < traffic->LaneCount(); ++l) {
            const LaneCurve& shape = traffic->LaneShape(l);
            if (shape.cachedLength >= minLength && shape.cachedLength <= maxLength &&
                glm::distance(shape.GetPosition(0.0f), point) < 0.5f)
                return l;
        }
        return -1;
    }
};

TEST_F(JunctionExitTest, ACarGoesIntoTheJunctionOnlyWithRoomOnItsWayOut) {
    // A lane through the junction west of the yard, where the city blocks locked up, and its way out.
    const glm::vec2 junction(3000.0f, -300.0f);
    int through = -1;
    float nearest = 1e30f;
    for (int l = 0; l < traffic->LaneCount(); ++l) {
        const LaneCurve& shape = traffic->LaneShape(l);
        if (shape.cachedLength > 40.0f) continue;
        const glm::vec3 mid = shape.GetPosition(0.5f);
        if (const float d = glm::distance(glm::vec2(mid.x, mid.z), junction); d < nearest)
            nearest = d, through = l;
    }
    ASSERT_LT(nearest, 30.0f);
    const int exit = LaneStartingAt(traffic->LaneShape(through).GetPosition(1.0f), 40.0f, 1e9f);
    ASSERT_GE(exit, 0);
    const float exitLength = traffic->LaneShape(exit).cachedLength;
    const float gap = traffic->distanceBetweenVehicles;

    struct Case {
        const char* name;
        float standsAt;  // m from the way out's start of a standing car, < 0: none
        bool goesIn;
    };
    const Case cases[] = {
        {"way out empty", -1.0f, true},
        {"a car standing just past the junction", 0.5f * gap, false},
        {"a car standing a gap past the junction: no room to leave the junction", 1.2f * gap, false},
        {"the queue on the way out two gaps on", 2.5f * gap, true},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        if (c.standsAt >= 0.0f) traffic->PlaceCar(exit, c.standsAt / exitLength, 0.0f);
        const AIVehicleLaneData arriving(99, 1.0f, 1.0f);
        EXPECT_EQ(
            traffic->CanJoinLane(through, arriving, gap / traffic->LaneShape(through).cachedLength, true),
            c.goesIn)
            << c.name;
    }
}

}  // namespace
}  // namespace hv::testing
