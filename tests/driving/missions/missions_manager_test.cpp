/*
 * Runs the missions manager through whole jobs, with fakes for the truck roster, trailer and cash
 * and a real world, game manager and timer. Couple starts or continues a job, and Run lets frames
 * pass so that the parking check and the countdown can act. A job ends by delivery, by deadline or
 * by KillMissionSilently. After a delivery or a missed deadline the current mission is null and
 * the last mission holds the result.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/game/game_manager.h"
#include "driving/missions/missions_manager.h"
#include "driving/missions/timer_behaviour.h"
#include "driving/yard/trailer_data.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/headless_device_info.h"
#include "hud/widgets/props.h"
#include "support/counting_preference_store.h"
#include "support/fakes/fake_currency_manager.h"
#include "support/fakes/fake_ingame_messages.h"
#include "support/fakes/fake_sound_manager.h"
#include "support/fakes/fake_vehicle_manager.h"

namespace hv::driving {
namespace {

using core::Bounds;

// Two maps' worth of destinations (zone 9 × 4 × 18 centred 2 m up), a truck and a trailer record.
class MissionsTest : public ::testing::Test {
protected:
    // Leaves truck, trailer control, destinations and timer ready but creates no manager; each
    // test makes its own with the job it needs.
    void SetUp() override {
        world_.CreateObject("GameManager").AddComponent<core::GameManager>();
        truckObject_ = &world_.CreateObject("Truck");
        // Vehicle and camera share one transform, so moving truckObject_ moves both.
        truck_.transform = truck_.cameraTransform = &truckObject_->transform();
        truck_.hasHandler = false;
        truck_.trailer = &trailerControl_;
        roster_.UseOnly(truck_);
        GameObject& mapA = world_.CreateObject("Map A");
        mapB_ = &world_.CreateObject("Map B");
        // Four destinations stand 200 m apart along x on map A, at x = 0, 200, 400 and 600.
        for (int i = 0; i < 4; ++i)
            destinations_.push_back(&Destination(mapA, "A" + std::to_string(i), {i * 200.0f, 0, 0}));
        destinations_.push_back(&Destination(*mapB_, "B0", {0, 0, 5000}));
        // B0 stays in destinations_ but becomes inactive through its parent, which lets a test
        // check that such a target is not chosen.
        mapB_->SetActive(false);
        timer_ = &world_.CreateObject("Timer").AddComponent<TimerBehaviour>();
    }

    // The zone's box is 4 m high and centred 2 m up, so it reaches from the ground to 4 m. The
    // tests look the marker up by its name and check whether it is switched on.
    GameObject& Destination(GameObject& map, const std::string& name, glm::vec3 at) {
        GameObject& root = world_.CreateObject("Destination " + name, &map.transform());
        root.transform().SetPosition(at);
        GameObject& zone = world_.CreateObject("Drop-off Zone", &root.transform());
        zone.transform().SetLocalPosition({0, 2, 0});
        zone.AddComponent<BoxCollider>().SetSize({9, 4, 18});
        world_.CreateObject("Drop-off Marker", &root.transform());
        return root;
    }

    MissionsManager& Manager(MissionData job) {
        GameObject& o = world_.CreateObject("Missions");
        // The object stays inactive until its fields and first job are set, so the manager does
        // not go live half configured.
        o.SetActive(false);
        auto& m = o.AddComponent<MissionsManager>();
        m.proximityThreshold = 20.0f;
        m.timer = timer_;
        // This reads earned_ at the time of the call, so a test can change the earnings after the
        // manager exists.
        m.totalEarned = [this] { return earned_; };
        m.allMissionsIndex.push_back(std::move(job));
        o.SetActive(true);
        return m;
    }

    // A deadline of 0 means that the job has no time limit; a positive one sets both the fail flag
    // and the seconds.
    static MissionData Job(const std::vector<GameObject*>& targets, int deadline = 0) {
        MissionData job;
        job.missionTitle = "RegularDeliveryMission";
        job.missionDescription = "Take it there.";
        job.coinRewardAmount = 5000;
        job.minRewardAmount = 200;
        job.usableTargets = targets;
        job.failWhenTimerRunsOut = deadline > 0;
        job.timerToDeliverInSeconds = deadline;
        return job;
    }

    // Parks truck and trailer at the destination: the trailer's box is `inset` inside the zone.
    void ParkAt(const GameObject& destination, float inset = 0.5f) {
        const glm::vec3 centre = destination.transform().position() + glm::vec3(0, 2, 0);
        // The truck stands 12 m from the destination, inside the 20 m threshold. A test that wants
        // another distance has to move it after this call.
        truckObject_->transform().SetPosition(destination.transform().position() + glm::vec3(0, 0, 12));
        // These are half sizes, so an inset of 0.5 leaves 0.5 m free on each side, and a negative
        // inset makes the trailer stick out.
        trailerControl_.colliders = {{centre, glm::vec3(4.5f, 2.0f, 9.0f) - inset}};
    }

    // The crate joins the trailer's item list, so the tests that need cargo load it before they
    // call Couple.
    GameObject& CargoItem(const glm::vec3& at) {
        GameObject& item = world_.CreateObject("Crate");
        item.transform().SetPosition(at);
        item.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        trailer_.items.push_back(&item);
        return item;
    }

    // The used flag is set after the start, so coupling the same trailer again continues its job.
    // A test that wants a new job first sets hasBeenUsedBefore back to false.
    void Couple(MissionsManager& m) {
        m.StartOrContinueAMissionWithTitle(trailer_.MissionTitle(), trailer_);
        trailer_.SetTrailerIsUsedBefore(true);
    }

    void Run(float seconds, float frame = 0.05f) {
        // The small margin keeps rounding in the summed t from adding a frame: 0.45 s in steps of
        // 0.05 is meant to be nine frames.
        for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
    }

    // The declaration order matters: each service comes before its scope, and world_ comes after
    // both, so its objects are destroyed while the services can still be reached.
    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    // The fixed seed makes the choice of destinations the same on each run.
    Random random_{42};
    ScopedInstance<Random> randomScope_{&random_};
    hv::test::FakeTrailerControl trailerControl_;
    hv::test::FakeVehicle truck_;
    hv::test::FakeVehicleManager roster_;
    ScopedInstance<core::VehicleManagerSeam> rosterScope_{&roster_};
    hv::test::FakeCurrencyManager cash_;
    ScopedInstance<core::CurrencyManagerSeam> cashScope_{&cash_};
    World world_;
    GameObject* truckObject_ = nullptr;
    GameObject* mapB_ = nullptr;
    std::vector<GameObject*> destinations_;
    TimerBehaviour* timer_ = nullptr;
    // The title has to equal the one set in Job(), because Couple passes it on to find the job.
    TrailerData trailer_ = [] {
        TrailerData t;
        t.missionTitleValue = "RegularDeliveryMission";
        return t;
    }();
    int earned_ = 0;
};

TEST_F(MissionsTest, StartsOnThisMapAndNeverRepeatsTheLastDestination) {
    MissionsManager& m = Manager(Job(destinations_));
    GameObject* previous = nullptr;
    std::set<GameObject*> seen;
    // Many starts are needed to show that no target follows itself and that all four usable ones
    // come up.
    for (int i = 0; i < 40; ++i) {
        // Without this reset the second Couple would continue the first job and keep its
        // destination.
        trailer_.hasBeenUsedBefore = false;  // a fresh trailer from the yard
        Couple(m);
        GameObject* chosen = m.CurrentDestination();
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(chosen, previous) << "start " << i;
        EXPECT_TRUE(chosen->activeInHierarchy()) << "a destination of the map not being played";
        EXPECT_TRUE(chosen->transform().Find("Drop-off Marker")->gameObject().activeSelf());
        seen.insert(chosen);
        previous = chosen;
    }
    // Five targets were offered; the four on the active map were reached and B0 was not.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(core::GameManager::Instance()->Flow().Roaming(), core::RoamingState::OnMission);
    m.KillMissionSilently();
    EXPECT_FALSE(previous->transform().Find("Drop-off Marker")->gameObject().activeSelf());
    EXPECT_EQ(core::GameManager::Instance()->Flow().Roaming(), core::RoamingState::FreeRoam);
}

TEST_F(MissionsTest, ParkedTrailerEndsTheJobWithPayAndUncouples) {
    MissionsManager& m = Manager(Job({destinations_[1]}));
    const glm::vec3 zone = destinations_[1]->transform().position() + glm::vec3(0, 2, 0);
    CargoItem(zone);
    // The zone reaches 9 m from its centre along z, so 3 m off is still inside, while the crate 40
    // m off is not.
    CargoItem(zone + glm::vec3(0, 0, 3));
    GameObject& lost = CargoItem(zone + glm::vec3(0, 0, 40));  // fell off on the way, still lying about
    GameObject& smashed = CargoItem(zone);
    Couple(m);
    // The crate is destroyed after coupling and still counts in the total of four, so it lowers
    // the load share.
    world_.Destroy(smashed);
    ParkAt(*destinations_[1]);
    m.TakeDamage(10.0f);
    // Nine frames stop just short of the first half-second check, and the 0.2 s that follow carry
    // the job past it.
    Run(0.45f);
    ASSERT_NE(m.GetCurrentActiveMission(), nullptr) << "the check runs every half second";
    Run(0.2f);
    ASSERT_EQ(m.GetCurrentActiveMission(), nullptr);
    const MissionData* last = m.GetLastMission();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isSuccessful);
    EXPECT_EQ(last->cargoItemsAtTheEnd.size(), 2u);
    EXPECT_FLOAT_EQ(last->loadPercent, 50.0f) << "2 of 4: one far away, one destroyed";
    (void)lost;
    EXPECT_EQ(roster_.Count("unlink"), 1);
    EXPECT_EQ(core::GameManager::Instance()->CompletedMissionsSuccessfullyCount(), 1);
    m.GiveRegularReward();
    EXPECT_EQ(cash_.added, static_cast<int>(last->relativeReward));
    m.Give4XMoreReward();
    // `added` is a running sum: the regular reward once and then four times more makes five.
    EXPECT_EQ(cash_.added, 5 * static_cast<int>(last->relativeReward));
}

TEST_F(MissionsTest, NoDeliveryWhileTheTrailerStickOutOrTheTruckIsFar) {
    MissionsManager& m = Manager(Job({destinations_[0]}));
    Couple(m);
    ParkAt(*destinations_[0], -0.01f);  // a centimetre over the zone's edge
    Run(1.0f);
    EXPECT_NE(m.GetCurrentActiveMission(), nullptr);
    ParkAt(*destinations_[0], 0.0f);  // exactly on the edges counts as inside
    // The trailer now fits, so the distance of 25 m against a threshold of 20 is what holds the
    // delivery back.
    truckObject_->transform().SetPosition(destinations_[0]->transform().position() + glm::vec3(0, 0, 25));
    Run(1.0f);
    EXPECT_NE(m.GetCurrentActiveMission(), nullptr) << "the truck is beyond the proximity threshold";
    // At 19 m both conditions are met, and 0.6 s is long enough for one check to take place.
    truckObject_->transform().SetPosition(destinations_[0]->transform().position() + glm::vec3(0, 0, 19));
    Run(0.6f);
    EXPECT_EQ(m.GetCurrentActiveMission(), nullptr);
}

TEST_F(MissionsTest, RecouplingContinuesWithDestinationDamageAndCountdown) {
    MissionsManager& m = Manager(Job(destinations_, 100));
    Couple(m);
    GameObject* destination = m.CurrentDestination();
    m.TakeDamage(70.0f);
    // 70 + 70 would be 140, so the second hit has to be capped.
    m.TakeDamage(70.0f);
    EXPECT_FLOAT_EQ(m.GetCurrentActiveMission()->damageAmountPercent, 100.0f) << "damage caps at 100 %";
    // This leaves 100 - 34.6 = 65.4 s on the countdown.
    Run(34.6f, 0.1f);
    m.KillMissionSilently();  // unlinked on the way
    EXPECT_FALSE(timer_->IsShown());
    // These seconds pass while the trailer is uncoupled and must not come off the remaining time.
    Run(5.0f);
    Couple(m);
    ASSERT_NE(m.GetCurrentActiveMission(), nullptr);
    EXPECT_EQ(m.CurrentDestination(), destination);
    EXPECT_FLOAT_EQ(m.GetCurrentActiveMission()->damageAmountPercent, 100.0f);
    // Target, damage and time left all come back, because the trailer is marked as used.
    EXPECT_NEAR(timer_->currentTime, 65.4f, 0.05f);
    Run(0.1f);
    EXPECT_EQ(timer_->Text(), "1:05");
}

TEST_F(MissionsTest, DeadlineFailsTheJobOnlyWhileItStillRuns) {
    MissionsManager& m = Manager(Job({destinations_[2]}, 3));
    Couple(m);
    // The 3 s deadline has passed, but the result follows two seconds later, so the job is still
    // current at 3.1 s and over at 5.2 s.
    Run(3.1f);
    ASSERT_NE(m.GetCurrentActiveMission(), nullptr) << "two seconds pass between time-out and the result";
    Run(2.1f);
    ASSERT_EQ(m.GetCurrentActiveMission(), nullptr);
    ASSERT_NE(m.GetLastMission(), nullptr);
    EXPECT_FALSE(m.GetLastMission()->isSuccessful);

    trailer_.hasBeenUsedBefore = false;
    Couple(m);
    Run(3.1f);
    // The job is dropped after its time-out but before its result, which leaves a pending ending
    // that has to lapse.
    m.KillMissionSilently();
    trailer_.hasBeenUsedBefore = false;
    Couple(m);  // a new job started inside the two seconds must not be ended by the old countdown
    // The old result would have come about 1.9 s into this run, while the new job's own 3 s are
    // not yet over. A job that is still active therefore shows that the old ending did not touch
    // it.
    Run(2.5f);
    EXPECT_NE(m.GetCurrentActiveMission(), nullptr);
}

TEST_F(MissionsTest, LateMissileBlowsUpThrowsTheRigAndFailsTheJob) {
    hv::test::FakeSoundManager sounds;
    ScopedInstance<core::SoundManagerSeam> soundScope(&sounds);
    hv::test::FakeIngameMessages notices;
    ScopedInstance<core::IngameMessageManagerSeam> noticeScope(&notices);
    MissionData job = Job({destinations_[1]}, 3);
    job.missionTitle = "MissileMission";
    // The trailer must carry the new title as well, or Couple would ask for a job that is not in
    // the list.
    trailer_.missionTitleValue = "MissileMission";
    MissionsManager& m = Manager(std::move(job));
    truckObject_->transform().SetPosition({0, 1, 0});
    RigidBody& truckBody = truckObject_->AddComponent<RigidBody>();
    // The blast centre is at (0, 0, -10). The truck at (0, 1, 0) lies 10 m ahead of it and 1 m
    // higher, so its push has positive z and y.
    GameObject& missile = CargoItem({0, 2, -10});  // the blast comes from 2 m below it
    RigidBody& missileBody = missile.AddComponent<RigidBody>();
    Couple(m);

    Run(3.1f);
    EXPECT_EQ(sounds.Played(core::SoundList::Explosion), 1);
    // The count must be exactly one: frames go on after the deadline, and the notice must not be
    // repeated in them.
    EXPECT_EQ(std::count(notices.shown.begin(), notices.shown.end(), MissionsManager::kMissileTimeoutNotice),
              1);
    // Truck and cargo are pushed away from under the missile, the truck (ahead of it) forwards and up.
    const glm::vec3 push = truckBody.TakePendingInput().force;
    EXPECT_GT(push.z, 0.0f);
    EXPECT_GT(push.y, 0.0f);
    EXPECT_GT(glm::length(missileBody.TakePendingInput().force), 0.0f);
    EXPECT_NE(missile.GetComponent<hud::AutoSelfDestruct>(), nullptr);
    // The explosion itself does not end the job; the same two-second delay applies as for any
    // missed deadline.
    ASSERT_NE(m.GetCurrentActiveMission(), nullptr);

    Run(2.1f);  // the result follows: a failed job
    ASSERT_NE(m.GetLastMission(), nullptr);
    EXPECT_FALSE(m.GetLastMission()->isSuccessful);
}

TEST_F(MissionsTest, SpecialJobsNeedEarningsStrictlyAboveTheirThreshold) {
    MissionData special = Job(destinations_);
    special.missionTitle = "BalloonMission";
    special.totalCurrencyEarnedThreshold = 20000;
    MissionsManager& m = Manager(Job(destinations_));
    // This is the one special job in the list, so the pick has a single possible outcome once the
    // earnings allow it.
    m.allMissionsIndex.push_back(special);
    earned_ = 20000;
    EXPECT_EQ(m.PickSpecialMission(), std::nullopt) << "the default job is never special";
    // One unit above the threshold is enough, while exactly 20000 was not.
    earned_ = 20001;
    EXPECT_EQ(m.PickSpecialMission(), "BalloonMission");
    // Neither job in the list has this type, and the lookup answers with null.
    EXPECT_EQ(m.GetMissionByType(MissionType::Medium), nullptr);
}

TEST_F(MissionsTest, ZoneBoundsFollowTheChosenDestination) {
    MissionsManager& m = Manager(Job({destinations_[3]}));
    // Before a job has chosen a destination there is no zone to report.
    EXPECT_FALSE(m.TargetHighlighterBounds().has_value());
    Couple(m);
    const auto zone = m.TargetHighlighterBounds();
    ASSERT_TRUE(zone.has_value());
    // Target 3 stands at x = 3 * 200 = 600, and its zone is centred 2 m up. The extents are half
    // of the box size 9 x 4 x 18.
    EXPECT_EQ(zone->center, glm::vec3(600, 2, 0));
    EXPECT_EQ(zone->extents, glm::vec3(4.5f, 2.0f, 9.0f));
}

// A quarter turn about y swaps the sides along x and z, so the half sizes 4.5 and 9 become 9 and
// 4.5 in world axes. The small tolerance allows for rounding in the rotation.
TEST(MissionBounds, TurnedBoxGivesTheBoxAroundIt) {
    World world;
    GameObject& o = world.CreateObject("Zone");
    o.transform().SetEulerAngles({0, 90, 0});
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({9, 4, 18});
    const Bounds b = WorldBoundsOf(box);
    EXPECT_NEAR(b.extents.x, 9.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 4.5f, 1e-4f);
}

}  // namespace
}  // namespace hv::driving
