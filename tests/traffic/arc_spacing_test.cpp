// Cars keep their gaps along the road itself. Quarry Road's lanes where the road crosses map 0's edge
// bend with their controls bunched towards one end, so the curve's t runs four times faster at one
// end than the other: spaced by t, two cars 11 m apart by progress stood 4.5 m apart on the road.
#include <gtest/gtest.h>

#include <vector>

#include "core/content/content_loader.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

TEST_F(TrafficFixture, CarsOnAnUnevenBendKeepTheirGapAlongTheRoad) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    UseMap(RoadLayoutsOf(content.maps[0]));
    // The curved lane of the map whose t runs least evenly along it: Quarry Road at the edge.
    int lane = -1;
    float worst = 0.0f;
    for (int l = 0; l < traffic->LaneCount(); ++l) {
        const LaneCurve& shape = traffic->LaneShape(l);
        if (shape.controlCount == 0 || shape.cachedLength < 60.0f) continue;
        float shortest = 1e30f, longest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            const float step =
                glm::distance(shape.GetPosition(i / 20.0f), shape.GetPosition((i + 1) / 20.0f));
            shortest = std::min(shortest, step), longest = std::max(longest, step);
        }
        if (longest / shortest > worst) worst = longest / shortest, lane = l;
    }
    ASSERT_GE(lane, 0);
    ASSERT_GT(worst, 3.0f) << "no lane of map 0 is uneven enough to show the fault";
    const float length = traffic->LaneShape(lane).cachedLength;

    // 11 m apart by progress is 11 m apart on the road wherever on the lane.
    for (float p : {0.05f, 0.3f, 0.5f, 0.7f, 0.85f}) {
        const float q = p + 11.0f / length;
        EXPECT_NEAR(glm::distance(Flat(traffic->LanePoint(lane, p)), Flat(traffic->LanePoint(lane, q))),
                    11.0f, 0.6f)
            << "from " << p;
    }

    // A car coming up behind one held by the truck near either end queues a car's length and more
    // behind it on the road, not on top of it.
    for (float standing : {0.25f, 0.8f}) {
        traffic->RemoveAllTrafficNow();
        PutTruck(traffic->LanePoint(lane, standing + 9.0f / length));
        const int front = traffic->PlaceCar(lane, standing, 0.0f);
        const int rear = traffic->PlaceCar(lane, standing - 40.0f / length, 1.0f);
        Frames(5 * 60);
        ASSERT_EQ(LaneOf(rear), lane);
        const float apart = glm::distance(Flat(traffic->LanePoint(lane, Car(front).vehicleProgress)),
                                          Flat(traffic->LanePoint(lane, Car(rear).vehicleProgress)));
        EXPECT_GT(apart, kTypicalCarLength + 1.5f) << "behind a car standing at " << standing;
    }
}

}  // namespace
}  // namespace hv::testing
