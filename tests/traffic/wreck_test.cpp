// Traffic treats knocked cars as obstacles where their bodies lie, on a curved junction lane of the
// town map: the car behind stops short instead of driving through the wreck.
#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "engine/core/transform.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct WreckTest : TrafficFixture {
    WreckTest() {
        content::ContentIssues issues;
        const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
        UseMap(RoadLayoutsOf(content.maps[0]));
        UseCarObjects();
    }
};

TEST_F(WreckTest, CarsStopForAKnockedCarInsteadOfDrivingThroughIt) {
    // The longest curved lane of a town junction, and the lane that leads into it.
    int curved = -1;
    float best = 0.0f;
    for (int l = 0; l < traffic->LaneCount(); ++l) {
        LaneCurve shape = traffic->LaneShape(l);
        const glm::vec3 a = shape.GetDirection(0.0f) * glm::vec3(0, 0, 1);
        const glm::vec3 b = shape.GetDirection(1.0f) * glm::vec3(0, 0, 1);
        const float length = shape.GetLength(LaneCurve::kTrafficAccuracy);
        if (glm::dot(a, b) < 0.3f && glm::dot(a, b) > -0.5f && length > best) best = length, curved = l;
    }
    ASSERT_GE(curved, 0);
    ASSERT_GT(best, 12.0f);
    LaneCurve shape = traffic->LaneShape(curved);
    PutTruck(shape.GetPosition(0.5f) + glm::vec3(0, 0, 25));

    // A wreck in the bend; it has slid 1 m off the lane's centre.
    const int wreck = traffic->PlaceCar(curved, 0.75f, 0.0f);
    Frames(2);
    traffic->TakeCarOffRoad(wreck);
    Transform& body = traffic->CarObjects[wreck].VehicleObj->transform();
    body.SetPosition(shape.GetPosition(0.75f) + glm::vec3(1.0f, 0, 0));
    // A car coming round the bend behind it at cruising speed.
    const int car = traffic->PlaceCar(curved, 0.0f, 1.0f);
    Frames(4 * 60);
    const glm::vec3 at = shape.GetPosition(Car(car).VehicleProgress);
    EXPECT_EQ(LaneOf(car), curved) << "the car drove on through the wreck";
    EXPECT_EQ(Car(car).VehicleSpeed, 0.0f);
    EXPECT_GT(glm::distance(at, body.position()), 3.5f) << "stopped short of the wreck";
    EXPECT_EQ(Car(car).LastBlockageReason, BlockageType::AI);
}

}  // namespace
}  // namespace hv::testing
