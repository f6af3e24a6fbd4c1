#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace hv::testing {
namespace {

// Road 0 feeds a junction (road 1, intersection 0) of three crossing lanes: 0 waits for a clear
// junction, 1 neither waits nor is waited for, 2 is an ordinary lane. Road 2 leaves the junction: lane
// 0 from the waiting lane, lane 1 from the other two, which so merge inside the junction.
struct IntersectionTest : TrafficFixture {
    IntersectionTest() {
        LaneLayout waits = StraightLane({0, 0, 100}, {0, 0, 120}, {{2, 0}});
        waits.waitForClearIntersection = true;
        LaneLayout free = StraightLane({-10, 0, 110}, {10, 0, 110}, {{2, 1}});
        free.dontWaitForThisLane = true;
        LaneLayout plain = StraightLane({10, 0, 105}, {-10, 0, 115}, {{2, 1}});
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 100}, {{1, 0}})}},
                {0, {waits, free, plain}},
                {-1,
                 {StraightLane({0, 0, 120}, {0, 0, 300}, {{0, 0}}),
                  StraightLane({0, 0, 120}, {3, 0, 300}, {{0, 0}})}}});
    }
    static constexpr int kWaits = 1, kFree = 2, kPlain = 3, kExit = 4;
};

TEST_F(IntersectionTest, JoiningAJunctionLane) {
    struct Case {
        const char* name;
        int target;
        std::vector<int> occupied;
        bool expected;
    };
    const Case cases[] = {
        {"waiting lane, empty junction", kWaits, {}, true},
        {"waiting lane, ordinary lane busy", kWaits, {kPlain}, false},
        {"waiting lane, only the don't-wait lane busy", kWaits, {kFree}, true},
        {"waiting lane, itself busy far ahead", kWaits, {kWaits}, true},
        {"don't-wait lane ignores a busy waiting lane", kFree, {kWaits}, true},
        {"don't-wait lane waits for a lane onto its exit", kFree, {kWaits, kPlain}, false},
        {"ordinary lane waits for a busy waiting lane", kPlain, {kWaits}, false},
        {"ordinary lane does not wait for an ordinary lane", kPlain, {kPlain}, true},
        {"ordinary lane waits for the don't-wait lane onto its exit", kPlain, {kFree}, false},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        for (int lane : c.occupied) traffic->PlaceCar(lane, 0.9f, 1.0f);
        AIVehicleLaneData arriving(99, 1.0f, 1.0f);
        EXPECT_EQ(traffic->CanJoinLane(c.target, arriving, 0.15f, true), c.expected) << c.name;
    }
    // A car that has only just turned in keeps the next one off its lane, whatever the flags say.
    traffic->RemoveAllTrafficNow();
    traffic->PlaceCar(kWaits, 0.02f, 1.0f);
    EXPECT_FALSE(traffic->CanJoinLane(kWaits, AIVehicleLaneData(99, 1.0f, 1.0f), 0.15f, true));
}

TEST_F(IntersectionTest, ClosedRoadsAndTheEscortedVehicleKeepCarsOut) {
    AIVehicleLaneData arriving(99, 1.0f, 1.0f);
    traffic->CloseIntersection(0);
    EXPECT_FALSE(traffic->CanJoinLane(kFree, arriving, 0.15f, true));
    traffic->ResetAllClosedRoads();
    EXPECT_TRUE(traffic->CanJoinLane(kFree, arriving, 0.15f, true));

    GameObject& escort = world.CreateObject("Escort");
    escort.transform().SetPosition({0, 0, 150});  // 50 m from the junction lanes' starts
    traffic->SetActiveAIVehicle(&escort.transform());
    EXPECT_FALSE(traffic->CanJoinLane(kFree, arriving, 0.15f, true));
    escort.transform().SetPosition({0, 0, 400});
    EXPECT_TRUE(traffic->CanJoinLane(kFree, arriving, 0.15f, true));
    // An ordinary road only needs its start clear.
    EXPECT_TRUE(traffic->CanJoinLane(kExit, arriving, 0.15f, true));
    traffic->PlaceCar(kExit, 0.02f, 1.0f);
    EXPECT_FALSE(traffic->CanJoinLane(kExit, arriving, 0.15f, true));
}

TEST_F(IntersectionTest, CarWaitsAtTheJunctionUntilItClears) {
    const int crossing = traffic->PlaceCar(kPlain, 0.5f, 0.0f);
    const int arriving = traffic->PlaceCar(0, 0.95f, 1.0f);
    // Keep the crossing car parked in the junction for a while.
    traffic->MutableCarsOnLane(kPlain)[0].timeUntilNextProgressCheck = 1.0f;
    Frames(30);
    EXPECT_EQ(LaneOf(arriving), 0) << "a busy ordinary lane keeps the waiting lane shut";
    // At the stop line: its front bumper at the lane's end, not in the way of the crossing lanes.
    const float overhang = (Car(arriving).vehicleProgress - 1.0f) * 100.0f + 0.5f * kTypicalCarLength;
    EXPECT_LE(overhang, 0.0f);
    EXPECT_GT(overhang, -1.0f);
    EXPECT_EQ(Car(arriving).vehicleSpeed, 0.0f);
    Frames(60 * 4);
    EXPECT_NE(LaneOf(crossing), kPlain);
    EXPECT_EQ(LaneOf(arriving), kWaits) << "enters once the junction is clear";
}

TEST_F(IntersectionTest, ACarHeldAtTheStopLineByACarWaitingForTheTruckWaitsForTheTruckToo) {
    // The truck 40 m off, out of everybody's way: near enough for the cars to be drawn.
    PutTruck({40, 0, 60});
    for (BlockageType inJunction : {BlockageType::Player, BlockageType::AI}) {
        traffic->RemoveAllTrafficNow();
        traffic->PlaceCar(kPlain, 0.5f, 0.0f);
        traffic->MutableCarsOnLane(kPlain)[0].lastBlockageReason = inJunction;
        traffic->MutableCarsOnLane(kPlain)[0].timeUntilNextProgressCheck = 1000.0f;  // it stays
        const int arriving = traffic->PlaceCar(0, 0.9f, 1.0f);
        Frames(60);
        ASSERT_EQ(LaneOf(arriving), 0);
        EXPECT_EQ(Car(arriving).lastBlockageReason == BlockageType::Player,
                  inJunction == BlockageType::Player)
            << "the car in the junction waits for "
            << (inJunction == BlockageType::Player ? "the truck" : "a car");
    }
}

// A lane end with two following lanes: the car waits while either is taken near its start, then takes
// either with even odds.
struct ForkTest : TrafficFixture {
    ForkTest() {
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 100}, {{1, 0}, {1, 1}})}},
                {-1,
                 {StraightLane({0, 0, 100}, {-50, 0, 200}, {{0, 0}}),
                  StraightLane({0, 0, 100}, {50, 0, 200}, {{0, 0}})}}});
    }
};

TEST_F(ForkTest, WaitsWhileOneBranchIsBusyThenPicksEither) {
    const int blocker = traffic->PlaceCar(2, 0.01f, 0.0f);
    traffic->MutableCarsOnLane(2)[0].timeUntilNextProgressCheck = 1.0f;
    const int car = traffic->PlaceCar(0, 0.98f, 1.0f);
    Frames(20);
    EXPECT_EQ(LaneOf(car), 0);
    EXPECT_EQ(Car(car).vehicleSpeed, 0.0f);
    Frames(240);
    EXPECT_NE(LaneOf(car), 0);
    (void)blocker;

    int left = 0, right = 0;
    for (int trial = 0; trial < 200; ++trial) {
        traffic->RemoveAllTrafficNow();
        const int id = traffic->PlaceCar(0, 0.999f, 1.0f);
        Frames(2);
        (LaneOf(id) == 1 ? left : right)++;
    }
    EXPECT_GT(left, 70);
    EXPECT_GT(right, 70);
}

}  // namespace
}  // namespace hv::testing
