/*
 * Checks how cars keep their distance and pass from lane to lane on a loop of two lanes, each
 * leading into the other. One test puts the blocking rule its questions directly, row by row,
 * without running a frame. The others place cars by lane, progress and speed, run frames at 60 to
 * the second and read the cars' records back by id. Progress is a share of the lane, so on the 100
 * m lanes 0.01 is one metre. A car is made to stand still by pushing its next progress check far
 * into the future.
 */
#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace hv::testing {
namespace {

// Road 0: a straight 100 m lane along +Z leading into road 1, another 100 m lane.
struct FollowingTest : TrafficFixture {
    // The second lane leads back to the first, so neither is a dead end, although it ends 200 m
    // from where the first one starts.
    FollowingTest() {
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 100}, {{1, 0}})}},
                {-1, {StraightLane({0, 0, 100}, {0, 0, 200}, {{0, 0}})}}});
    }
};

TEST_F(FollowingTest, BlockageTable) {
    // DistanceBetweenVehicles 15 on a 100 m lane: the gap ahead is 0.15 of the lane.
    struct Case {
        const char* name;
        float ahead;  // progress of another car on lane 0, < 0: none
        // What the car ahead is itself held up by. Player is handed back down the queue, so a car
        // behind it reports the truck and not just another car.
        BlockageType aheadReason;
        bool aheadOffRoad;
        float next;  // progress of a car on the following lane, < 0: none
        glm::vec3 truck;
        float self;
        int mode;
        BlockageType expected;
    };
    // Well clear of both lanes, so in rows about other cars the truck cannot be what blocks.
    const glm::vec3 far{500, 0, 5000};
    // From 0.3 the gap reaches to 0.45: a car at 0.4 blocks and one at 0.5 does not. From 0.9 it
    // reaches past the lane's end, and there the next lane counts for half a gap, 0.075: a car at
    // 0.05 blocks and one at 0.1 does not.
    const Case cases[] = {
        {"car 10 m ahead blocks", 0.4f, BlockageType::None, false, -1, far, 0.3f, 0, BlockageType::AI},
        {"car 20 m ahead is clear", 0.5f, BlockageType::None, false, -1, far, 0.3f, 0, BlockageType::None},
        {"car ahead queued for the truck passes it back", 0.4f, BlockageType::Player, false, -1, far, 0.3f, 1,
         BlockageType::Player},
        {"knocked car ahead is not waited for", 0.4f, BlockageType::None, true, -1, far, 0.3f, 0,
         BlockageType::None},
        {"lane end: car near the next lane's start", -1, BlockageType::None, false, 0.05f, far, 0.9f, 1,
         BlockageType::AI},
        {"lane end: mode 2 is drawn, so it sees the next lane", -1, BlockageType::None, false, 0.05f, far,
         0.9f, 2, BlockageType::AI},
        {"lane end: a parked car sees the next lane too", -1, BlockageType::None, false, 0.05f, far, 0.9f, 3,
         BlockageType::AI},
        {"lane end: next lane car past half a gap", -1, BlockageType::None, false, 0.1f, far, 0.9f, 1,
         BlockageType::None},
        {"not at the lane end: next lane ignored", -1, BlockageType::None, false, 0.01f, far, 0.5f, 1,
         BlockageType::None},
        {"truck 8 m ahead in the lane, mode 0",
         -1,
         BlockageType::None,
         false,
         -1,
         {0, 0, 38},
         0.3f,
         0,
         BlockageType::Player},
        {"truck 8 m ahead, mode 1 tests it too",
         -1,
         BlockageType::None,
         false,
         -1,
         {0, 0, 38},
         0.3f,
         1,
         BlockageType::Player},
        {"truck 8 m ahead, mode 2 has no truck test",
         -1,
         BlockageType::None,
         false,
         -1,
         {0, 0, 38},
         0.3f,
         2,
         BlockageType::None},
        {"truck 8 m ahead but 3 m to the side",
         -1,
         BlockageType::None,
         false,
         -1,
         {3, 0, 38},
         0.3f,
         0,
         BlockageType::None},
        {"truck just inside the lane edge",
         -1,
         BlockageType::None,
         false,
         -1,
         {1.9f, 0, 38},
         0.3f,
         0,
         BlockageType::Player},
        {"truck behind the car", -1, BlockageType::None, false, -1, {0, 0, 25}, 0.3f, 0, BlockageType::None},
        {"truck beyond the gap", -1, BlockageType::None, false, -1, {0, 0, 50}, 0.3f, 0, BlockageType::None},
    };
    for (const Case& c : cases) {
        // Starting each row on empty lanes also makes the car placed next the one at index 0.
        traffic->RemoveAllTrafficNow();
        if (c.ahead >= 0) {
            const int id = traffic->PlaceCar(0, c.ahead, 1.0f);
            traffic->MutableCarsOnLane(0)[0].lastBlockageReason = c.aheadReason;
            if (c.aheadOffRoad) traffic->TakeCarOffRoad(id);
        }
        if (c.next >= 0) traffic->PlaceCar(1, c.next, 1.0f);
        PutTruck(c.truck);
        // The asking car is not on the lane, it is described by the arguments alone, so it cannot
        // be taken for its own obstacle.
        EXPECT_EQ(traffic->IsVehicleInProgress(0, c.self, c.mode, 1.0f), c.expected) << c.name;
    }
}

TEST_F(FollowingTest, CarsKeepTheirGapAndCatchUpToCruisingSpeed) {
    const int front = traffic->PlaceCar(0, 0.5f, 0.0f);  // stopped
    const int rear = traffic->PlaceCar(0, 0.1f, 1.0f);
    traffic->MutableCarsOnLane(0)[0].timeUntilNextProgressCheck = 1000.0f;  // the front car stays put
    // Ten seconds are ample: the rear car starts 40 m behind and has about 25 m to close at 15
    // m/s.
    Frames(600);
    const float gapMetres = (Car(front).vehicleProgress - Car(rear).vehicleProgress) * 100.0f;
    EXPECT_GT(gapMetres, 5.0f) << "the rear car must stop before the front one";
    EXPECT_LE(gapMetres, 15.5f) << "and close up to about the following distance";
    EXPECT_EQ(Car(rear).vehicleSpeed, 0.0f);
    EXPECT_EQ(Car(rear).lastBlockageReason, BlockageType::AI);

    // A check that is due at once lets the front car drive off, which opens the gap for the rear
    // one.
    traffic->MutableCarsOnLane(0)[0].timeUntilNextProgressCheck = 0.0f;
    Frames(150);
    EXPECT_GE(Car(rear).vehicleSpeed, 1.0f) << "speeds up again once the road ahead clears";
    // Speed climbs by at most one frame's time per frame and stops once it is at or past 1, so it
    // can overshoot by one step; the extra hundredth is for rounding.
    EXPECT_LT(Car(rear).vehicleSpeed, 1.0f + kFrame * 1.01f) << "and stops at the first value past cruising";
}

TEST_F(FollowingTest, QueueBehindTheStoppedTruckAllHonk) {
    PutTruck({0, 0, 70});
    // The cars stand 16 m apart, just over the 15 m gap, and the first is 18 m from the truck. All
    // three therefore start out moving, and the reason has to travel back through the queue.
    const int first = traffic->PlaceCar(0, 0.52f, 1.0f);
    const int second = traffic->PlaceCar(0, 0.36f, 1.0f);
    const int third = traffic->PlaceCar(0, 0.2f, 1.0f);
    Frames(240);
    for (int id : {first, second, third}) {
        EXPECT_EQ(Car(id).lastBlockageReason, BlockageType::Player) << "car " << id;
        // Modes 0 and 1 are the ones that test for the truck, as the blockage table shows.
        EXPECT_LE(Car(id).calculationMode, 1) << "car " << id;
        EXPECT_EQ(Car(id).vehicleSpeed, 0.0f) << "car " << id;
        // A honk sets the cool-down to 1-5 s; 4 s of frames later it has run at most that far down.
        EXPECT_GT(Car(id).timeUntilHornCanBeUsedAgain, -4.0f) << "car " << id << " never honked";
    }
    EXPECT_LT(Car(first).vehicleProgress, (70.0f - 2.0f) / 100.0f) << "stops short of the truck";
}

TEST_F(FollowingTest, CarsFollowLanesAroundTheLoopAtTheirSetSpeed) {
    const int id = traffic->PlaceCar(0, 0.0f, 1.0f);
    Frames(60 * 10);  // 150 m at 15 m/s
    EXPECT_EQ(LaneOf(id), 1);
    // 100 m use up the first lane and the other 50 m are half of the second. The tolerance is 3 m,
    // or 0.2 s of driving.
    EXPECT_NEAR(Car(id).vehicleProgress, 0.5f, 0.03f);
    // Changing lanes must move the car in both the counter and the list: gone from the old lane,
    // entered once in the new one.
    EXPECT_EQ(traffic->GetLane({0, 0}).totalActiveAiVehicles, 0);
    EXPECT_EQ(traffic->GetLane({1, 0}).totalActiveAiVehicles, 1);
    ASSERT_EQ(traffic->GetLane({1, 0}).activeAiVehicles.size(), 1u);
    EXPECT_EQ(traffic->GetLane({1, 0}).activeAiVehicles[0]->vehicleId, id);
}

TEST_F(FollowingTest, ParkedCarsNeverJoinALaneOnTopOfACarThatHasJustJoinedIt) {
    // Far from the truck both cars are parked, out of sight: one stands where it has just joined the
    // next lane, the other rolls up to the end of this one. Drawn later, they must not be one on the other.
    const int joined = traffic->PlaceCar(1, 0.0f, 0.0f);
    traffic->MutableCarsOnLane(1)[0].timeUntilNextProgressCheck = 1000.0f;  // it stays put
    const int coming = traffic->PlaceCar(0, 0.95f, 1.0f);
    Frames(3 * 60);
    // Without this the test could pass in a drawn mode and say nothing about parked cars.
    EXPECT_EQ(Car(coming).calculationMode, kModeParked);
    EXPECT_EQ(LaneOf(coming), 0) << "it joined the lane on top of the car standing at its start";
    EXPECT_EQ(LaneOf(joined), 1);
}

TEST_F(FollowingTest, DeadEndStopsTheCarAndWaits) {
    // Replaces the loop with a single lane that has no following lane.
    UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 30})}}});
    const int id = traffic->PlaceCar(0, 0.9f, 1.0f);
    Frames(30);
    // The car needs about 0.2 s for its last 3 m, then is held at exactly 1 and does not run past
    // the end.
    EXPECT_EQ(Car(id).vehicleProgress, 1.0f);
    EXPECT_EQ(Car(id).vehicleSpeed, 0.0f);
    EXPECT_GT(Car(id).timeUntilNextProgressCheck, 9.0f);
}

}  // namespace
}  // namespace hv::testing
