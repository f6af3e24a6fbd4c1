/*
 * Checks how much work the traffic system spends on each car, depending on its distance from the
 * truck and the graphics tier. A car's calculation mode runs from 0, close by, to 3, parked out of
 * the scene, and it decides the collisions, visibility and time to the next check. One test calls
 * the classification directly; others move the truck and run frames so that the system
 * reclassifies cars itself. The rest cover the ray cast budget and what a car does when its road
 * ray finds nothing.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

// One straight lane, 400 m along z, so progress times 400 is a car's z: 0.5 stands at 200 m. Car
// objects are switched on because the tests look at bodies, colliders and scene positions.
struct CalcModeTest : TrafficFixture {
    CalcModeTest() {
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 400}, {{0, 0}})}}});
        UseCarObjects();
    }
};

TEST_F(CalcModeTest, ModeFollowsDistanceAndTier) {
    struct Case {
        float distance;
        GraphicsTier tier;
        int mode;
        float nextCheck;
    };
    // Lowest moves to a coarser mode sooner: at 60 m it gives mode 2 where Normal still gives 1,
    // yet at 50 m both give 1. The last two rows sit either side of the 200 m limit.
    const Case cases[] = {
        {20, GraphicsTier::Normal, 0, 5.0f},
        {20, GraphicsTier::Lowest, 1, 0.05f},
        {50, GraphicsTier::Normal, 1, 0.05f},
        {50, GraphicsTier::Lowest, 1, 0.05f},
        {60, GraphicsTier::Normal, 1, 0.05f},
        {60, GraphicsTier::Lowest, 2, 0.2f},
        {120, GraphicsTier::Normal, 2, 0.2f},
        {120, GraphicsTier::Lowest, 3, 0.5f},
        // Beyond 141 m only cars out of sight are parked; with no camera that is every car past 200 m.
        {150, GraphicsTier::Normal, 2, 0.2f},
        {199, GraphicsTier::Normal, 2, 0.2f},
        {201, GraphicsTier::Normal, 3, 0.5f},
    };
    for (const Case& c : cases) {
        // Clearing the lane first makes the new car the only one on it, so index 0 below is this
        // case's car.
        traffic->RemoveAllTrafficNow();
        traffic->graphicsTier = c.tier;
        const int id = traffic->PlaceCar(0, 0.5f, 1.0f);
        // The car is at z 200 and the truck is set off sideways from it by exactly the case's
        // distance.
        PutTruck({c.distance, 0, 200});
        // No frames run in this test, so sight is refreshed by hand before the mode is worked out.
        traffic->RefreshSight();
        auto& record = traffic->MutableCarsOnLane(0)[0];
        const float interval = traffic->UpdateAICalculationMode(record, 0, {0, 0, 200});
        EXPECT_EQ(record.calculationMode, c.mode) << c.distance << " m, tier " << static_cast<int>(c.tier);
        EXPECT_FLOAT_EQ(interval, c.nextCheck) << c.distance << " m";
        const CarData& car = traffic->carObjects()[id];
        EXPECT_TRUE(car.vehicleRigidbody->isKinematic());
        EXPECT_FALSE(car.vehicleRigidbody->useGravity());
        EXPECT_EQ(car.colliders.front()->enabled(), c.mode <= 1) << "collisions only near the truck";
        EXPECT_EQ(car.vehicleObj->activeSelf(), c.mode != 3) << "parked cars leave the scene";
        if (c.mode == 3) {
            EXPECT_EQ(car.vehicleObj->transform().position(), traffic->despawnCarPosition);
        }
    }
}

TEST_F(CalcModeTest, CarsAreReclassifiedAsTheTruckApproachesAndParkedCarsComeBack) {
    const int id = traffic->PlaceCar(0, 0.5f, 0.0f);  // 200 m up the lane, not moving
    // Puts the next progress check far beyond the frames run here, leaving the distance checks to
    // bring about the changes.
    traffic->MutableCarsOnLane(0)[0].timeUntilNextProgressCheck = 1000.0f;
    PutTruck({0, 0, 0});
    Frames(5);
    EXPECT_EQ(Car(id).calculationMode, 3);
    PutTruck({0, 0, 80});  // 120 m
    Frames(40);            // a parked car checks every 0.5 s
    EXPECT_EQ(Car(id).calculationMode, 2);
    const CarData& car = traffic->carObjects()[id];
    EXPECT_TRUE(car.vehicleObj->activeSelf());
    EXPECT_NEAR(car.vehicleObj->transform().position().z, 200.0f, 0.01f) << "placed at once, not flown in";
    // Now 20 m away. A mode 2 car checks every 0.2 s, so fewer frames are enough than for the
    // parked one.
    PutTruck({0, 0, 180});
    Frames(20);
    EXPECT_EQ(Car(id).calculationMode, 0);
    EXPECT_TRUE(car.colliders.front()->enabled());
}

TEST_F(CalcModeTest, AParkedCarOnABendComesBackOnTheCurveNotOnTheStraightBetweenItsEnds) {
    // A bend: 200 m from the start to the end, bowed 40 m to the side in the middle.
    LaneLayout bend;
    // The midpoint is a quarter of each end plus half the control: x = 0.5 * 80 = 40, z = 50 + 50
    // = 100.
    bend.curve = LaneCurve::Quadratic({0, 0, 0}, {80, 0, 100}, {0, 0, 200});
    bend.curve.ComputeDirections();
    bend.joints = {{0, 0}};
    UseMap({{-1, {bend}}});
    const int id = traffic->PlaceCar(0, 0.5f, 0.0f);
    traffic->MutableCarsOnLane(0)[0].timeUntilNextProgressCheck = 1000.0f;
    PutTruck({0, 0, -300});
    Frames(5);
    ASSERT_EQ(Car(id).calculationMode, kModeParked);
    PutTruck({-80, 0, 100});  // about 120 m from the car
    Frames(40);
    ASSERT_LE(Car(id).calculationMode, 2);
    const glm::vec3 onCurve = traffic->LaneShape(0).GetPosition(0.5f, true);
    const glm::vec3 drawn = traffic->carObjects()[id].vehicleObj->transform().position();
    // Height is left out. The straight line between the ends passes 40 m from the curve here, so a
    // car put back on it would miss the 0.1 m limit by far.
    EXPECT_LT(glm::distance(glm::vec2(drawn.x, drawn.z), glm::vec2(onCurve.x, onCurve.z)), 0.1f)
        << "drawn at " << drawn.x << "," << drawn.z << " instead of on the bend";
}

TEST_F(CalcModeTest, RayCastBudgetGrowsWithTheTraffic) {
    // Spread evenly from progress 0 to 149/150, which leaves room at 0.999 for the 151st car.
    for (int i = 0; i < 150; ++i) traffic->PlaceCar(0, i / 150.0f, 1.0f);
    EXPECT_EQ(traffic->maxRaycastsPerFrame(), 3);
    traffic->graphicsTier = GraphicsTier::Lowest;
    traffic->PlaceCar(0, 0.999f, 1.0f);
    EXPECT_EQ(traffic->maxRaycastsPerFrame(), 3);  // ceil(151 / 100 * 1.75)
}

// A road probe whose surface can be taken away.
class SwitchableProbe : public RoadProbe {
public:
    bool hits = true;
    float height = 2.0f;
    // Tilted, so that a car following the surface can be told from one that simply stays upright.
    glm::vec3 normal = glm::normalize(glm::vec3(0.0f, 1.0f, 0.2f));
    // An endless surface at one height: a hit lies straight below the origin whatever the ray's
    // length or layer mask.
    std::optional<RoadHit> CastDown(const glm::vec3& origin, float, LayerMask) override {
        if (!hits) return std::nullopt;
        return RoadHit{{origin.x, height, origin.z}, normal};
    }
};

TEST_F(CalcModeTest, MissedRayKeepsTheLastNormalAndGlidesTowardsTheLastHit) {
    auto probe = std::make_unique<SwitchableProbe>();
    // The traffic system takes ownership of the probe, so this pointer is kept to change the
    // surface later.
    SwitchableProbe* surface = probe.get();
    traffic->SetRoadProbe(std::move(probe));
    const int id = traffic->PlaceCar(0, 0.1f, 1.0f);
    // The car starts at z 40, so the truck is 5 m away, well inside mode 0.
    PutTruck({0, 0, 45});
    Frames(3);
    ASSERT_EQ(Car(id).calculationMode, 0);
    EXPECT_FLOAT_EQ(traffic->cars().raycastYPoint[id], 2.0f);
    surface->hits = false;
    // A height that differs from the last hit, so a car still reading the probe would be drawn
    // towards 9 and not 2.
    surface->height = 9.0f;
    traffic->MutableCarsOnLane(0)[0].timeUntilNextDistanceCheck = 100.0f;  // no forced casts
    const float before = traffic->cars().lastYPoint[id];
    Frames(30);
    EXPECT_GT(traffic->cars().timeSinceLastValidRaycast[id], 0.4f);
    EXPECT_EQ(traffic->cars().raycastUpVector[id], surface->normal);
    // The tolerance is the gap before the rays stopped: the height may close in on 2 or stay put,
    // but not move further off.
    EXPECT_NEAR(traffic->cars().lastYPoint[id], 2.0f, std::abs(before - 2.0f) + 1e-4f);
    EXPECT_FLOAT_EQ(traffic->cars().lastTargetPosition[id].y, traffic->cars().lastYPoint[id]);
    // Turns the car's own up axis into world space; a dot product of 1 means it lines up with the
    // kept normal.
    const glm::vec3 up = traffic->cars().rotation[id] * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, surface->normal), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hv::testing
