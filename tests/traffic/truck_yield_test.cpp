// Cars yield to the ground the truck covers, within the gap they need to stop, on the real lanes of
// the maps: a truck far down the same street axis does not hold them, a cab poking into a lane does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"
#include "engine/physics/collider.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct TruckYieldTest : TrafficFixture {
    // The truck as the game builds it: one solid box, 2.5 m wide and 6.8 m long.
    TruckYieldTest() { truck.AddComponent<BoxCollider>().SetSize({2.5f, 3.0f, 6.8f}); }

    void UseGameMap(int map) { UseMap(RoadLayoutsOf(ShippedContent().maps[map])); }

    // The short lane that turns traffic round at the end of the yard's access street.
    int UTurnNearTheGate(int map) {
        const glm::vec3 gate = ShippedContent().maps[map].yard.gate->position;
        int best = -1;
        float bestDistance = 1e30f;
        for (int lane = 0; lane < traffic->LaneCount(); ++lane) {
            const LaneCurve& shape = traffic->LaneShape(lane);
            if (glm::dot(Forward(shape, 0.0f), Forward(shape, 1.0f)) > -0.9f) continue;
            const float d = glm::distance(shape.GetPosition(0.5f), gate);
            if (d < bestDistance) bestDistance = d, best = lane;
        }
        EXPECT_LT(bestDistance, 30.0f) << "map " << map << " has no U-turn at its yard gate";
        return best;
    }
};

TEST_F(TruckYieldTest, CarsInTheUTurnAtTheYardGateDriveOnWhileTheTruckWaitsInTheYard) {
    for (int map = 0; map < 2; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        UseGameMap(map);
        const int uTurn = UTurnNearTheGate(map);
        ASSERT_GE(uTurn, 0);
        const content::Pose& spawn = ShippedContent().maps[map].spawn;
        truck.transform().SetRotation(glm::angleAxis(glm::radians(spawn.yaw), glm::vec3(0, 1, 0)));
        PutTruck(spawn.position);
        EXPECT_EQ(traffic->IsVehicleInProgress(uTurn, 0.2f, 0, 1.0f), BlockageType::None)
            << "the truck in the yard, on the street's axis but far away, is not in the car's way";

        // Standing in the U-turn, it is.
        const LaneCurve& shape = traffic->LaneShape(uTurn);
        PutTruck(shape.GetPosition(0.6f));
        EXPECT_EQ(traffic->IsVehicleInProgress(uTurn, 0.2f, 0, 1.0f), BlockageType::Player);

        // With the truck back in the yard, a car in the gate mouth turns round and leaves it.
        PutTruck(spawn.position);
        const int car = traffic->PlaceCar(uTurn, 0.1f, 1.0f);
        Frames(5 * 60);
        EXPECT_NE(LaneOf(car), uTurn) << "the car froze in the gate mouth";
        traffic->RemoveAllTrafficNow();
    }
}

TEST_F(TruckYieldTest, ACabPokingIntoTheLaneStopsTheCarWhereTheTruckCentreIsOutside) {
    UseGameMap(0);
    // A long lane of the town, a point in its middle and its right-hand side there.
    int lane = -1;
    for (int l = 0; l < traffic->LaneCount() && lane < 0; ++l)
        if (LaneCurve shape = traffic->LaneShape(l); shape.GetLength(LaneCurve::kTrafficAccuracy) > 80.0f)
            lane = l;
    ASSERT_GE(lane, 0);
    LaneCurve shape = traffic->LaneShape(lane);
    const float length = shape.GetLength(LaneCurve::kTrafficAccuracy);
    const float carAt = 0.4f, truckAt = carAt + 8.0f / length;
    const glm::vec3 along = Forward(shape, truckAt);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    const float heading = std::atan2(along.x, along.z);

    struct Case {
        const char* name;
        float offset;  // m from the lane centre to the truck centre
        float turnIn;  // degrees the truck's nose points towards the lane
        BlockageType expected;
    };
    const Case cases[] = {
        {"parked square 3.2 m beside the lane", 3.2f, 0.0f, BlockageType::None},
        {"parked 3.2 m beside, nose turned 25 degrees into the lane", 3.2f, 25.0f, BlockageType::Player},
        {"parked 2.5 m beside: the side pokes in", 2.5f, 0.0f, BlockageType::Player},
        {"on the next lane over", 3.6f, 0.0f, BlockageType::None},
    };
    for (const Case& c : cases) {
        for (float sign : {1.0f, -1.0f}) {
            const float yaw = heading - sign * glm::radians(c.turnIn);
            truck.transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
            PutTruck(shape.GetPosition(truckAt) + side * (sign * c.offset));
            EXPECT_EQ(traffic->IsVehicleInProgress(lane, carAt, 0, 1.0f), c.expected)
                << c.name << (sign > 0 ? " (one side)" : " (other side)");
        }
    }
}

TEST_F(TruckYieldTest, NoCarPullsOutInFrontOfTheMovingTruck) {
    UseGameMap(0);
    // A lane and a point 9 m to its side, the truck there heading straight at the lane.
    const int lane = 0;
    LaneCurve shape = traffic->LaneShape(lane);
    const glm::vec3 along = Forward(shape, 0.3f);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    const glm::vec3 at = shape.GetPosition(0.3f) + side * 9.0f;
    truck.transform().SetRotation(glm::angleAxis(std::atan2(-side.x, -side.z), glm::vec3(0, 1, 0)));
    struct Case {
        const char* name;
        float speed;  // m/s towards the lane
        BlockageType expected;
    };
    for (const Case& c :
         {Case{"standing", 0.0f, BlockageType::None}, Case{"at 10 m/s", 10.0f, BlockageType::Player}}) {
        truckBody->SetVelocity(-side * c.speed);
        PutTruck(at);
        EXPECT_EQ(
            traffic->IsVehicleInProgress(lane, 0.3f - 5.0f / traffic->LaneShape(lane).cachedLength, 0, 1.0f),
            c.expected)
            << c.name;
    }
}

TEST_F(TruckYieldTest, CarsWaitAtTheStopLineWhileTheTrucksCabPokesIntoTheJunction) {
    // Where the yard's street meets the road past it on the town map: the junction nearest the gate
    // that is not the gate's own turn, and an approach from the side on which cars cross in front of
    // a truck pulling out of the street.
    UseGameMap(0);
    const MapTrafficData& data = *traffic->activeMapTrafficData();
    const glm::vec3 gate = ShippedContent().maps[0].yard.gate->position;
    int nearestJunctionLane = -1;
    float nearest = 1e30f;
    std::vector<int> junctionOf(traffic->LaneCount(), -1);
    for (std::size_t r = 0, lane = 0; r < data.roadData.size(); ++r)
        for (std::size_t k = 0; k < data.roadData[r].lanes.size(); ++k, ++lane)
            junctionOf[lane] = data.roadData[r].intersectionId;
    for (int l = 0; l < traffic->LaneCount(); ++l) {
        if (junctionOf[l] < 0) continue;
        const float d = glm::distance(traffic->LaneShape(l).GetPosition(0.5f), gate);
        if (d < nearest && d > 40.0f) nearest = d, nearestJunctionLane = l;
    }
    ASSERT_GE(nearestJunctionLane, 0);
    const int junction = junctionOf[nearestJunctionLane];
    glm::vec3 centre(0.0f);
    int count = 0;
    for (int l = 0; l < traffic->LaneCount(); ++l)
        if (junctionOf[l] == junction) centre += traffic->LaneShape(l).GetPosition(0.5f), ++count;
    centre /= static_cast<float>(count);
    const glm::vec3 street = glm::normalize(glm::vec3(gate.x - centre.x, 0.0f, gate.z - centre.z));
    // An approach lane that ends at the junction heading across the street's line.
    int approach = -1;
    for (int l = 0; l < traffic->LaneCount() && approach < 0; ++l) {
        const LaneCurve& shape = traffic->LaneShape(l);
        if (junctionOf[l] >= 0 || glm::distance(shape.GetPosition(1.0f), centre) > 20.0f) continue;
        if (std::abs(glm::dot(Forward(shape, 1.0f), street)) < 0.2f) approach = l;
    }
    ASSERT_GE(approach, 0);

    // The truck in the street's mouth facing the junction, its cab over the near edge of the road.
    truck.transform().SetRotation(glm::angleAxis(std::atan2(-street.x, -street.z), glm::vec3(0, 1, 0)));
    PutTruck(centre + street * 6.0f);
    LaneCurve shape = traffic->LaneShape(approach);
    const float length = shape.GetLength(LaneCurve::kTrafficAccuracy);
    const int car = traffic->PlaceCar(approach, std::max(0.0f, 1.0f - 40.0f / length), 1.0f);
    Frames(8 * 60);
    EXPECT_EQ(LaneOf(car), approach) << "the car pulled into the junction in front of the truck";
    EXPECT_EQ(Car(car).lastBlockageReason, BlockageType::Player) << "it waits for the truck";

    // The truck backed out of the junction: the car goes on.
    PutTruck(centre + street * 30.0f);
    Frames(8 * 60);
    EXPECT_NE(LaneOf(car), approach);
}

}  // namespace
}  // namespace hv::testing

namespace hv::testing {
namespace {

TEST_F(TruckYieldTest, CarsHeldAtALanesEndByTheTruckJustBeyondItWaitForTheTruck) {
    // A street corner of the city map: the southbound street, the bend round the corner and the street
    // east, with the truck standing 9 m into the street east, clear of the bend itself.
    UseGameMap(1);
    const int street = traffic->LaneIndex({803, 1}), bend = traffic->LaneIndex({1028, 1}),
              east = traffic->LaneIndex({801, 0});
    ASSERT_GE(street, 0);
    ASSERT_EQ(traffic->activeMapTrafficData()->roadData[1028].lanes[1].jointLanes.front().roadId, 801);
    const LaneCurve& out = traffic->LaneShape(east);
    truck.transform().SetRotation(
        glm::angleAxis(std::atan2(Forward(out, 0.0f).x, Forward(out, 0.0f).z), glm::vec3(0, 1, 0)));
    PutTruck(traffic->LanePoint(east, 9.0f / out.cachedLength));
    const int turning = traffic->PlaceCar(bend, 0.2f, 1.0f);
    const int behind = traffic->PlaceCar(street, 0.9f, 1.0f);
    Frames(6 * 60);
    EXPECT_EQ(LaneOf(turning), bend);
    EXPECT_EQ(Car(turning).lastBlockageReason, BlockageType::Player)
        << "the car in the bend waits for the truck";
    EXPECT_TRUE(LaneOf(behind) == street || LaneOf(behind) == bend);
    EXPECT_EQ(Car(behind).lastBlockageReason, BlockageType::Player) << "and so does the car behind it";
}

}  // namespace
}  // namespace hv::testing
