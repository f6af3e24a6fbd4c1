// Traffic treats knocked cars as obstacles where their bodies lie, on real lanes of the town map: the
// car behind stops short instead of driving through the wreck, and a wreck at rest gives its lane back
// (cleared away out of sight, driving on in sight, straightening up first when far from the truck)
// instead of freezing the queue behind it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct WreckTest : TrafficFixture {
    GameObject& eye = world.CreateObject("Main Camera");

    WreckTest() : WreckTest(0) {}
    explicit WreckTest(int map) {
        UseMap(RoadLayoutsOf(ShippedContent().maps[map]));
        UseCarObjects();
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().farClip = 2000.0f;
        // The truck as the game builds it: one solid box, 2.5 m wide and 6.8 m long.
        truck.AddComponent<BoxCollider>().SetSize({2.5f, 3.0f, 6.8f});
    }
    void LookFrom(const glm::vec3& at, const glm::vec3& target) {
        eye.transform().SetPosition(at);
        eye.transform().SetRotation(glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    }
    // The longest curved lane of a town junction.
    int CurvedJunctionLane() {
        int curved = -1;
        float best = 0.0f;
        for (int l = 0; l < traffic->LaneCount(); ++l) {
            LaneCurve shape = traffic->LaneShape(l);
            const float turn = glm::dot(Forward(shape, 0.0f), Forward(shape, 1.0f));
            const float length = shape.GetLength(LaneCurve::kTrafficAccuracy);
            if (turn < 0.3f && turn > -0.5f && length > best) best = length, curved = l;
        }
        EXPECT_GT(best, 12.0f);
        return curved;
    }
    // A car placed at `progress` of `lane` and knocked: its body lies `offset` m to the lane's right,
    // turned `turn` degrees from the lane's direction.
    int Knock(int lane, float progress, float offset, float turn) {
        const int id = traffic->PlaceCar(lane, progress, 0.0f);
        Frames(2);
        traffic->TakeCarOffRoad(id);
        const glm::vec3 along = traffic->LaneHeading(lane, progress) * glm::vec3(0, 0, 1);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
        Transform& body = traffic->carObjects()[id].vehicleObj->transform();
        body.SetPosition(traffic->LanePoint(lane, progress) + right * offset);
        const float yaw = std::atan2(along.x, along.z) + glm::radians(turn);
        body.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        return id;
    }
    bool Shown(int id) { return traffic->carObjects()[id].vehicleObj->activeSelf(); }
};

TEST_F(WreckTest, CarsStopForAKnockedCarInsteadOfDrivingThroughIt) {
    const int curved = CurvedJunctionLane();
    ASSERT_GE(curved, 0);
    LaneCurve shape = traffic->LaneShape(curved);
    PutTruck(shape.GetPosition(0.5f) + glm::vec3(0, 0, 25));

    // A wreck in the bend; it has slid 1 m off the lane's centre.
    const int wreck = traffic->PlaceCar(curved, 0.75f, 0.0f);
    Frames(2);
    traffic->TakeCarOffRoad(wreck);
    Transform& body = traffic->carObjects()[wreck].vehicleObj->transform();
    body.SetPosition(traffic->LanePoint(curved, 0.75f) + glm::vec3(1.0f, 0, 0));
    // A car coming round the bend behind it at cruising speed.
    const int car = traffic->PlaceCar(curved, 0.0f, 1.0f);
    Frames(4 * 60);
    const glm::vec3 at = traffic->LanePoint(curved, Car(car).vehicleProgress);
    EXPECT_EQ(LaneOf(car), curved) << "the car drove on through the wreck";
    EXPECT_EQ(Car(car).vehicleSpeed, 0.0f);
    EXPECT_GT(glm::distance(at, body.position()), 3.5f) << "stopped short of the wreck";
    EXPECT_EQ(Car(car).lastBlockageReason, BlockageType::AI);

    // With the truck standing right by the wreck, the wreck cannot drive on until the truck moves: the
    // car waits for the truck, not for a jam of its own.
    PutTruck(body.position() + glm::vec3(0, 0, 5));
    Frames(30);
    EXPECT_EQ(LaneOf(car), curved);
    EXPECT_EQ(Car(car).lastBlockageReason, BlockageType::Player);
}

TEST_F(WreckTest, AWreckOutOfSightAtTheYardGateIsClearedAndTheQueueBehindItDrivesOn) {
    // The U-turn at the end of the yard's street and the lane it turns onto.
    const glm::vec3 gate = ShippedContent().maps[0].yard.gate->position;
    int uTurn = -1;
    float nearest = 1e30f;
    for (int l = 0; l < traffic->LaneCount(); ++l) {
        const LaneCurve& shape = traffic->LaneShape(l);
        if (glm::dot(Forward(shape, 0.0f), Forward(shape, 1.0f)) > -0.9f) continue;
        if (const float d = glm::distance(shape.GetPosition(0.5f), gate); d < nearest) nearest = d, uTurn = l;
    }
    ASSERT_LT(nearest, 30.0f);
    int exit = -1;
    for (int l = 0; l < traffic->LaneCount() && exit < 0; ++l)
        if (l != uTurn && glm::distance(traffic->LaneShape(l).GetPosition(0.0f),
                                        traffic->LaneShape(uTurn).GetPosition(1.0f)) < 0.5f)
            exit = l;
    ASSERT_GE(exit, 0);

    // The truck just inside the gate, well within the distance at which far cars are parked, the camera
    // inside the yard looking away from the street: the wreck at the start of the exit lane is out of sight.
    const glm::vec3 intoYard = glm::normalize(ShippedContent().maps[0].spawn.position - gate);
    PutTruck(gate + intoYard * 20.0f);
    LookFrom(gate + intoYard * 10.0f + glm::vec3(0, 4, 0), gate + intoYard * 80.0f);
    const int wreck = Knock(exit, 0.02f, 0.6f, 30.0f);
    const int car = traffic->PlaceCar(uTurn, 0.1f, 1.0f);
    Frames(3 * 60);
    ASSERT_EQ(LaneOf(car), uTurn) << "the car should wait for the wreck in its way";
    EXPECT_EQ(Car(car).vehicleSpeed, 0.0f);

    Frames(5 * 60);
    EXPECT_TRUE(traffic->IsCarOnRoad(wreck)) << "the wreck out of sight was left lying in the lane";
    EXPECT_FALSE(Shown(wreck)) << "a cleared wreck comes back on a lane out of sight, parked";
    const glm::vec3 now = traffic->LanePoint(LaneOf(wreck), Car(wreck).vehicleProgress);
    EXPECT_GT(glm::distance(now, gate), 150.0f);
    EXPECT_NE(LaneOf(car), uTurn) << "the queue behind the cleared wreck is still frozen, waiting for "
                                  << static_cast<int>(Car(car).lastBlockageReason);
}

TEST_F(WreckTest, AWreckInSightDrivesOnOnlyFromStraightOnItsLaneWithRoomRoundIt) {
    const int lane = CurvedJunctionLane();
    ASSERT_GE(lane, 0);
    const LaneCurve& shape = traffic->LaneShape(lane);
    const glm::vec3 lies = shape.GetPosition(0.6f);
    const glm::vec3 along = Forward(shape, 0.6f);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    struct Case {
        const char* name;
        float offset, turn;  // m to the lane's right, degrees off its direction
        bool truckBeside;
        bool drivesOn;
        float truckAhead = 0.0f;  // m along the lane, 0: not there
    };
    const Case cases[] = {
        {"lying straight on its lane", 0.5f, 10.0f, false, true},
        {"turned across the lane", 0.5f, 60.0f, false, false},
        {"pushed off the lane", 2.5f, 0.0f, false, false},
        {"with the truck's side poking into its lane", 0.5f, 10.0f, true, false},
        {"with the truck standing in the lane ahead of it", 0.5f, 10.0f, false, false, 9.0f},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        glm::vec3 truckAt = c.truckBeside ? lies + right * 2.5f : lies + glm::vec3(0, 0, 25);
        if (c.truckAhead > 0.0f) truckAt = shape.GetPosition(0.6f + c.truckAhead / shape.cachedLength);
        truck.transform().SetRotation(glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
        PutTruck(truckAt);
        LookFrom(lies - along * 20.0f + glm::vec3(0, 5, 0), lies);
        const int wreck = Knock(lane, 0.6f, c.offset, c.turn);
        Frames(8 * 60);
        EXPECT_EQ(traffic->IsCarOnRoad(wreck), c.drivesOn) << c.name;
        EXPECT_TRUE(Shown(wreck)) << c.name << ": a wreck in plain sight vanished";
    }
}

struct CityWreckTest : WreckTest {
    CityWreckTest() : WreckTest(1) {}
};

TEST_F(CityWreckTest, AWreckLyingCrookedInAFarJunctionInSightStraightensUpAndTheQueueDrivesOn) {
    // A lane through the city-grid junction west of the yard, and the lane that leads onto it.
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
    int approach = -1;
    for (int l = 0; l < traffic->LaneCount() && approach < 0; ++l)
        if (l != through && traffic->LaneShape(l).cachedLength > 40.0f &&
            glm::distance(traffic->LaneShape(l).GetPosition(1.0f),
                          traffic->LaneShape(through).GetPosition(0.0f)) < 0.5f)
            approach = l;
    ASSERT_GE(approach, 0);

    // The truck 300 m off, its camera looking at the junction: the wreck is in plain sight but far.
    const glm::vec3 lies = traffic->LanePoint(through, 0.5f);
    PutTruck(lies + glm::vec3(300.0f, 0.0f, 0.0f));
    LookFrom(lies + glm::vec3(290.0f, 20.0f, 0.0f), lies);
    const int wreck = Knock(through, 0.5f, 1.5f, 70.0f);
    const int car = traffic->PlaceCar(approach, 0.8f, 1.0f);
    Frames(10 * 60);
    ASSERT_EQ(LaneOf(car), approach) << "the car should wait for the wreck in its way";
    EXPECT_FALSE(traffic->IsCarOnRoad(wreck)) << "a fresh wreck lies where it came to rest a while";

    Frames(30 * 60);
    EXPECT_TRUE(traffic->IsCarOnRoad(wreck))
        << "the crooked wreck in a far junction never gave its lane back";
    EXPECT_TRUE(Shown(wreck)) << "a wreck in plain sight vanished";
    EXPECT_NE(LaneOf(car), approach) << "the queue behind the wreck is still held, waiting for "
                                     << static_cast<int>(Car(car).lastBlockageReason);
}

}  // namespace
}  // namespace hv::testing
