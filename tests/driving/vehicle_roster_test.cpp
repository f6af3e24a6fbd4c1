/*
 * Checks which trucks a player may use, what switching and spawning do to the truck objects, how
 * driven distance feeds the odometer, the fuel and the unlocks, how a siren choice reaches sound
 * and lights, and how long the link lock lasts. All tests but one build a DrivingScene and work
 * through its vehicle manager, then read the outcome from preferences, labels, fuel or the truck's
 * record. The odometer tests that cover distance need no real driving: they spawn a truck, write a
 * speed into its controller and hand TickDriving a long frame time.
 */
#include <gtest/gtest.h>

#include "driving/siren_handler.h"
#include "driving/vehicle_handler.h"
#include "driving_fixture.h"
#include "engine/ui/ui_graphic.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {
namespace {

using test::DrivingScene;

TEST(Roster, FirstLaunchLocksEveryTruckButTheStarter) {
    DrivingScene scene;
    // The fallback of -1 differs from both lock states, so a key that the first launch failed to
    // write shows up as a failure.
    EXPECT_EQ(scene.prefs.GetInt("StarterLockStatus", -1), 1);
    EXPECT_EQ(scene.prefs.GetInt("MiddleLockStatus", -1), 0);
    EXPECT_EQ(scene.prefs.GetInt("SirenLockStatus", -1), 0);
    EXPECT_TRUE(scene.vehicles().CanUseVehicle(0));
    EXPECT_FALSE(scene.vehicles().CanUseVehicle(2));
    EXPECT_FALSE(scene.vehicles().CanUseVehicle(7));  // logged, refused
}

TEST(Roster, StoredUnlocksAreReadAndTheStarterIsForcedOpen) {
    MemoryPreferenceStore stored;
    stored.SetInt("StarterLockStatus", 0);
    stored.SetInt("MiddleLockStatus", 1);
    stored.SetInt("SirenLockStatus", 7);  // anything but 1 is locked
    stored.SetFloat("DriveDistance", 12.5f);
    // The filled store has to be in scope before AddDrivingManagers runs, because the locks and
    // the distance are expected to come from it.
    ScopedInstance<PreferenceStore> scope(&stored);
    World world;
    content::LoadedContent content;
    content.trucks = {test::Truck("Starter", 0, 0), test::Truck("Middle", 500, 10),
                      test::Truck("Siren", 1000, 20)};
    DrivingSceneOptions options;
    options.meshes = false;
    DrivingManagers m = AddDrivingManagers(world, content, options);
    EXPECT_TRUE(m.vehicleManager->CanUseVehicle(0));
    EXPECT_TRUE(m.vehicleManager->CanUseVehicle(1));
    EXPECT_FALSE(m.vehicleManager->CanUseVehicle(2));
    // The unrecognised 7 is also rewritten as 0 in the store, not merely treated as locked in
    // memory.
    EXPECT_EQ(stored.GetInt("SirenLockStatus"), 0);
    // The miles needed are the truck's mileage less the stored distance: 20 - 12.5 = 7.5, and 10 -
    // 12.5 = -2.5. The result is not clamped, so a negative value means the mileage has been
    // passed.
    EXPECT_DOUBLE_EQ(m.vehicleManager->MilesNeededVehicle(2), 7.5);
    EXPECT_DOUBLE_EQ(m.vehicleManager->MilesNeededVehicle(1), -2.5);
}

TEST(Roster, PurchasableNeedsMoreCoinsThanThePrice) {
    DrivingScene scene;
    struct Row {
        int balance;
        bool purchasable;
    };
    // A balance equal to the price is not enough: 500 still answers false and 501 is the first
    // that answers true.
    for (const Row r : {Row{499, false}, Row{500, false}, Row{501, true}}) {
        scene.cash().SetCurrentCurrencyAmount(r.balance);
        EXPECT_EQ(scene.vehicles().IsTherePurchasableTruck(), r.purchasable) << r.balance;
    }
}

TEST(Roster, ChangingTruckSavesTheSelectionAndAnUnknownIndexChangesNothing) {
    DrivingScene scene;
    VehicleManager& v = scene.vehicles();
    v.OnVehicleChanged(2, false);
    EXPECT_EQ(v.ActiveVehicleIndex(), 2);
    EXPECT_FALSE(v.VehicleAt(2)->container->activeSelf());  // hidden until spawned
    // Index 9 lies past the end of the roster, so the earlier selection of 2 has to survive.
    v.OnVehicleChanged(9, false);
    EXPECT_EQ(v.ActiveVehicleIndex(), 2);
    v.SpawnVehicle(nullptr, {10, 0, 20}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(v.VehicleAt(2)->container->activeSelf());
    EXPECT_FALSE(v.VehicleAt(0)->container->activeSelf());
    // With true as the second argument no further SpawnVehicle call is needed: the new truck is
    // shown where the old one stood, and the old one is hidden.
    v.OnVehicleChanged(1, true);  // takes the old truck's place
    EXPECT_TRUE(v.VehicleAt(1)->container->activeSelf());
    EXPECT_FALSE(v.VehicleAt(2)->container->activeSelf());
    EXPECT_EQ(v.VehicleAt(1)->container->transform().position(), glm::vec3(10, 0, 20));
}

TEST(Roster, DistanceCheckWithoutATruckAnswersFalse) {
    DrivingScene scene(std::vector<content::TruckDef>{});
    GameObject& probe = scene.world.CreateObject("Probe");
    // A radius of 1e9 would accept the probe at practically any distance, so false can only come
    // from there being no truck.
    EXPECT_FALSE(scene.vehicles().AmICloseToVehicle(probe.transform(), 1e9f));
    EXPECT_EQ(scene.vehicles().GetActiveVehicle(), nullptr);
    EXPECT_FLOAT_EQ(scene.vehicles().GetSpeed(), 0.0f);
}

TEST(Odometer, SpeedLabelRoundsHalvesToEvenAndShowsReversingAsPositive) {
    DrivingScene scene;
    VehicleManager& v = scene.vehicles();
    auto& speedLabel = scene.world.CreateObject("Speed").AddComponent<ui::UiLabel>();
    auto& distanceLabel = scene.world.CreateObject("Miles").AddComponent<ui::UiLabel>();
    v.ingameSpeedometerLabel = &speedLabel;
    v.ingameTotalDriveDistanceLabel = &distanceLabel;
    struct Row {
        float mph;
        const char* text;
    };
    for (const Row r :
         {Row{12.5f, "12 mph"}, Row{13.5f, "14 mph"}, Row{-20.0f, "20 mph"}, Row{0.4f, "0 mph"}}) {
        // The rounding is done here by nearbyint, which in the default mode takes ties to the even
        // neighbour: 12.5 gives 12 and 13.5 gives 14. The label receives a signed int, so dropping
        // the minus of -20 is its own work.
        v.UpdateSpeedLabel(static_cast<int>(std::nearbyint(r.mph)));
        EXPECT_EQ(speedLabel.text(), r.text) << r.mph;
    }
    // A frame of zero length adds no distance but still writes the label, with two decimals.
    v.TickDriving(0.0f);
    EXPECT_EQ(distanceLabel.text(), "0.00 miles");
}

TEST(Odometer, ReversingCountsLikeDrivingForwardAndTheLabelLagsOneFrame) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    VehicleManager& v = scene.vehicles();
    auto& distanceLabel = scene.world.CreateObject("Miles").AddComponent<ui::UiLabel>();
    v.ingameTotalDriveDistanceLabel = &distanceLabel;
    // The tank must hold more than the run burns, and the fuel check at the end counts down from
    // this 1000.
    scene.fuel().SetTankSize(1000.0f);
    v.SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));  // the handler wakes with its truck
    // Stand-in speeds straight on the controller's mirror: 20 mph forward, then backwards.
    auto* controller = v.ActiveController();
    ASSERT_NE(controller, nullptr);
    // The controller's mirror holds metres per second, so the 20 mph is converted back before it
    // is written.
    const float ms = 20.0f / VehicleManager::kMetresPerSecondToMph;
    controller->MirrorFromSimulation(ms, {});
    v.TickDriving(180.0f);  // three minutes at 20 mph: one mile
    EXPECT_NEAR(v.TotalDriveDistance(), 1.0, 1e-4);
    // The label shows the total as it stood before this tick's mile was added, so it reads 0.00
    // now and 1.00 after the second tick.
    EXPECT_EQ(distanceLabel.text(), "0.00 miles");
    controller->MirrorFromSimulation(-ms, {});
    v.TickDriving(180.0f);
    EXPECT_NEAR(v.TotalDriveDistance(), 2.0, 1e-4);
    EXPECT_NEAR(v.TotalDriveDistanceSession(), 2.0, 1e-4);
    EXPECT_EQ(distanceLabel.text(), "1.00 miles");
    // Fuel goes down by one unit a mile, and reversing burns it as well: two miles take 1000 to
    // 998.
    EXPECT_NEAR(scene.fuel().RemainingFuel(), 998.0f, 1e-2f);
    // Saving writes the whole total, reversed mile included, under the key from which the stored
    // distance is read at start.
    v.SaveDriveDistance();
    EXPECT_NEAR(scene.prefs.GetFloat("DriveDistance"), 2.0f, 1e-4f);
}

TEST(Odometer, PremiumBuildsNeverDrainTheTank) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    scene.game->config.isPremiumBuild = true;
    scene.vehicles().SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    scene.vehicles().ActiveController()->MirrorFromSimulation(30.0f, {});
    // An hour at 30 m/s is about 67 miles, far more than enough for any drain to show.
    scene.vehicles().TickDriving(3600.0f);
    EXPECT_FLOAT_EQ(scene.fuel().RemainingFuel(), scene.fuel().maxFuel);
}

TEST(Odometer, DrivingPastATrucksMileageUnlocksItOnce) {
    DrivingScene scene;
    VehicleManager& v = scene.vehicles();
    scene.fuel().SetTankSize(1000.0f);
    v.SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    v.ActiveController()->MirrorFromSimulation(20.0f, {});
    v.TickDriving(800.0f);  // 20 m/s for 800 s: 9.94 miles, short of the middle truck's 10
    EXPECT_FALSE(v.CanUseVehicle(1));
    // Ten more seconds at 20 m/s add about 0.12 miles, taking the total to roughly 10.07. The
    // unlock and its stored flag must both follow within this same tick.
    v.TickDriving(10.0f);
    EXPECT_TRUE(v.CanUseVehicle(1));
    EXPECT_EQ(scene.prefs.GetInt("MiddleLockStatus"), 1);
    EXPECT_FALSE(v.CanUseVehicle(2));
}

TEST(Sirens, ATruckWithoutAStingerStoresNoneAndKeepsItsLightsOff) {
    DrivingScene scene;
    VehicleManager& v = scene.vehicles();
    v.ChangeSirenType(SirenTypes::Wail);
    // The request is not kept for later: a truck that cannot play it records None instead of Wail.
    EXPECT_EQ(v.GetActiveVehicleData()->activeSirenType, SirenTypes::None);
    EXPECT_FALSE(v.IsActiveVehicleSirenOn());

    v.OnVehicleChanged(2, false);
    v.SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    VehicleData& truck = *v.GetActiveVehicleData();
    v.ChangeSirenType(SirenTypes::Wail);
    EXPECT_TRUE(truck.audio->IsSirenPlaying(SirenSource::Wail));
    EXPECT_TRUE(truck.siren->isSirenActive);
    // The truck has no yelp: the sound stops, the lights stay as they were.
    v.ChangeSirenType(SirenTypes::Yelp);
    EXPECT_EQ(truck.activeSirenType, SirenTypes::Yelp);
    EXPECT_FALSE(truck.audio->IsSirenPlaying(SirenSource::Wail));
    EXPECT_TRUE(truck.siren->isSirenActive);
    // Two steps show how the cycle wraps: Yelp is followed by None, and None by Stinger. Reaching
    // None switches the lights off, which the missing yelp sound did not do.
    v.NextSiren();
    EXPECT_EQ(truck.activeSirenType, SirenTypes::None);
    EXPECT_FALSE(truck.siren->isSirenActive);
    for (GameObject* light : truck.siren->sirenLights) EXPECT_FALSE(light->activeSelf());
    v.NextSiren();
    EXPECT_EQ(truck.activeSirenType, SirenTypes::Stinger);
}

TEST(LinkLock, LastsOneSecondOfRealTimeEvenWhilePaused) {
    DrivingScene scene;
    // With the time scale at zero, game time stands still, so a lock counted in game time would
    // not run out.
    scene.world.SetTimeScale(0.0f);
    scene.vehicles().DisableLinkingUnlinking();
    EXPECT_TRUE(scene.vehicles().LinkingUnlinkingDisabled());
    scene.Run(50);
    scene.vehicles().DisableLinkingUnlinking();  // a second press restarts the second
    scene.Run(50);
    // By now 100 steps have passed since the first press but only 50 since the second, so the lock
    // holds only if the second press restarted it. Fifteen more make 65, which is past the second.
    EXPECT_TRUE(scene.vehicles().LinkingUnlinkingDisabled());
    scene.Run(15);
    EXPECT_FALSE(scene.vehicles().LinkingUnlinkingDisabled());
}

}  // namespace
}  // namespace hv::driving
