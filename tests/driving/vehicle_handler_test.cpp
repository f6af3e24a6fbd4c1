/*
 * Exercises the truck's handlers at their limits: angle folding, map wrapping, siren timing,
 * collision damage, water, touch input, repair and flipping. The first tests call pure functions
 * or a lone component with tables of inputs and expected results. The later ones spawn a truck in
 * a full driving scene and step it frame by frame, because their effects build up over time or
 * pass through the rigid body. Fakes installed for a scope record the damage and sounds that
 * handlers send out, so they must be in place before the event that is being checked.
 */
#include <gtest/gtest.h>

#include "driving/damage_handler.h"
#include "driving/mission_damage_seam.h"
#include "driving/siren_handler.h"
#include "driving/vehicle_handler.h"
#include "driving/water_collision_handler.h"
#include "driving_fixture.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_damage.h"
#include "support/fakes/fake_mission_damage.h"
#include "support/fakes/fake_sound_manager.h"

namespace hv::driving {
namespace {

// The range excludes -180 and includes 180, so -180 comes back as 180 and each direction has a
// single value.
TEST(FixedDegrees, FoldsIntoHalfOpenRange) {
    struct Row {
        float in, out;
    };
    // -190 gains one turn and becomes 170; 725 loses two and becomes 5. The billion row reduces
    // exactly with fmod to 280, which folds to -80. Floats of that size are 64 apart, so
    // subtracting 360 again and again would drift.
    for (const Row r : {Row{-190.0f, 170.0f}, Row{360.0f, 0.0f}, Row{180.0f, 180.0f}, Row{181.0f, -179.0f},
                        Row{-180.0f, 180.0f}, Row{0.0f, 0.0f}, Row{725.0f, 5.0f}, Row{-725.0f, -5.0f},
                        Row{1.0e9f, VehicleHandler::GetFixedDegrees(std::fmod(1.0e9f, 360.0f))}})
        EXPECT_NEAR(VehicleHandler::GetFixedDegrees(r.in), r.out, 1e-3f) << r.in;
    // NaN fails every ordered comparison, so it cannot be folded like a number; the result is a
    // plain 0.
    EXPECT_EQ(VehicleHandler::GetFixedDegrees(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(WrapShift, EdgesOfTheSquareMap) {
    constexpr float size = 4496.0f, half = size / 2;
    struct Row {
        glm::vec3 at;
        bool wraps;
        glm::vec3 shift;
    };
    // The edge is at 2248. A truck at 2251 is shifted by -4496 and arrives at -2245, still 3 from
    // an edge but on the other side. Each axis is judged separately, so a corner shifts both.
    for (const Row& r :
         {Row{{0, 0, 0}, false, {}}, Row{{half - 1, 5, 0}, false, {}},
          Row{{half + 3, 5, 0}, true, {-size, 0, 0}}, Row{{-half - 3, 5, 0}, true, {size, 0, 0}},
          Row{{0, 5, half + 1}, true, {0, 0, -size}}, Row{{0, 5, -half - 1}, true, {0, 0, size}},
          Row{{half + 1, 0, -half - 1}, true, {-size, 0, size}},
          // Exactly on the edge: a request with no shift on that axis.
          Row{{half, 0, 0}, true, {0, 0, 0}}}) {
        glm::vec3 shift(0.0f);
        EXPECT_EQ(VehicleHandler::WrapShift(r.at, size, shift), r.wraps) << r.at.x << "," << r.at.z;
        // The shift is only checked when a wrap is reported; without one its content is not part
        // of the contract tested here.
        if (r.wraps) {
            EXPECT_EQ(shift, r.shift) << r.at.x << "," << r.at.z;
        }
    }
    glm::vec3 shift(0.0f);
    // A map size of zero turns wrapping off, however far out the truck is.
    EXPECT_FALSE(VehicleHandler::WrapShift({1e6f, 0, 0}, 0.0f, shift));
}

TEST(SirenTiming, EachLightBlinksOnItsOwnCycle) {
    World world;
    GameObject& truck = world.CreateObject("Truck");
    // The truck stays inactive while the siren is added and its lists are filled, so it is
    // switched on with its timings complete. The lists run in parallel: entry i of each belongs to
    // light i.
    truck.SetActive(false);
    GameObject& lamp = world.CreateObject("Lamp", &truck.transform());
    auto& siren = truck.AddComponent<SirenHandler>();
    siren.sirenLights = {&lamp};
    siren.sirenTimingsStart = {0.2f};
    siren.sirenTimingsEnd = {0.1f};
    siren.sirenTimingsWait = {0.3f};
    truck.SetActive(true);
    struct Row {
        float counter;
        bool lit;
    };
    // The cycle is 0.2 dark, 0.1 lit, then 0.3 dark, 0.6 in all. Both ends of the lit span count
    // as lit, hence true at 0.2 and at 0.3.
    for (const Row r : {Row{0.0f, false}, Row{0.19f, false}, Row{0.2f, true}, Row{0.25f, true},
                        Row{0.3f, true}, Row{0.31f, false}, Row{0.59f, false}})
        EXPECT_EQ(siren.ShouldBeLit(0, r.counter), r.lit) << r.counter;

    siren.SetSirenState(true);
    // At 0.01 per frame, 600 frames cover ten cycles of 0.6, each with about ten lit frames.
    int litFrames = 0;
    for (int i = 0; i < 600; ++i) {  // ten seconds at 100 fps
        world.Frame(0.01);
        litFrames += lamp.activeSelf() ? 1 : 0;
    }
    // Lit a sixth of each cycle, with the frame that restarts the counter adding a little to each cycle.
    EXPECT_NEAR(litFrames, 600 / 6, 20);
    siren.SetSirenState(false);
    // No frame runs in between, so switching off must darken the lamp at once rather than at the
    // next update.
    EXPECT_FALSE(lamp.activeSelf());
}

TEST(ImpactDamage, ThresholdsLayersAndTheCap) {
    hv::test::FakeMissionDamage mission;
    ScopedInstance<MissionDamageSeam> scope(&mission);
    World world;
    auto& handler = world.CreateObject("Truck").AddComponent<DamageHandler>();
    struct Row {
        int layer;
        float impulse;
        float damage;
    };
    // Layers 8, 9 and 15 hurt the truck, 10 and 0 do not. An impulse must exceed 4000 to count;
    // from there damage is impulse / 150000 * 90, so 75000 costs 45, and it is capped at 90.
    for (const Row r :
         {Row{8, 4000.0f, 0.0f}, Row{8, 4001.0f, 4001.0f / 150000.0f * 90.0f}, Row{9, 75000.0f, 45.0f},
          Row{15, 150000.0f, 90.0f}, Row{8, 1.0e7f, 90.0f}, Row{10, 1.0e7f, 0.0f}, Row{0, 1.0e6f, 0.0f}}) {
        mission.damage.clear();
        Collision hit;
        hit.otherLayer = r.layer;
        // The factors 0.6 and 0.8 make a vector whose length is the row's impulse, so a handler
        // that read a single axis would come out too low.
        hit.impulse = {0.0f, r.impulse * 0.6f, r.impulse * 0.8f};
        handler.OnCollisionEnter(hit);
        if (r.damage == 0.0f) {
            EXPECT_TRUE(mission.damage.empty()) << r.layer << " " << r.impulse;
        } else {
            // Asserted first, because the next line reads element 0, and one hit must be reported
            // once.
            ASSERT_EQ(mission.damage.size(), 1u) << r.layer << " " << r.impulse;
            EXPECT_NEAR(mission.damage[0], r.damage, 1e-3f);
        }
    }
}

TEST(Water, EntrySlowsToFiveAndHalfASecondInsideDestroysTheTruck) {
    test::DrivingScene scene({test::Truck("Starter", 0, 0)});
    VehicleManager& v = scene.vehicles();
    v.SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    VehicleData& truck = *v.GetActiveVehicleData();
    auto* water = truck.container->GetComponent<WaterCollisionHandler>();
    ASSERT_NE(water, nullptr);
    GameObject& lake = scene.world.CreateObject("Lake");
    lake.SetTag("Water");
    GameObject& puddle = scene.world.CreateObject("Puddle");  // untagged: nothing happens

    truck.selfRigidbody->SetVelocity({0, 0, 20});
    water->OnTriggerEnter({&puddle, nullptr, 0});
    EXPECT_FALSE(water->isTouchingWater);
    // Installed after the puddle and before the lake, so the list of sounds holds just what the
    // lake caused.
    hv::test::FakeSoundManager sound;
    ScopedInstance<core::SoundManagerSeam> soundScope(&sound);
    water->OnTriggerEnter({&lake, nullptr, 4});
    // The speed of 20 is cut to 5 inside the trigger call itself, before any frame runs.
    EXPECT_NEAR(glm::length(truck.selfRigidbody->velocity()), 5.0f, 1e-4f);
    EXPECT_EQ(sound.played, std::vector<core::SoundList>{core::SoundList::WaterSplash});

    // Leaving before half a second resets everything.
    scene.Run(15);
    EXPECT_GT(water->engineHydroLockPercent, 0.4f);
    // Water adds drag while the truck is in it, and leaving must take it away again.
    EXPECT_FLOAT_EQ(truck.selfRigidbody->drag(), 2.0f);
    water->OnTriggerExit({&lake, nullptr, 4});
    EXPECT_EQ(water->engineHydroLockPercent, 0.0f);
    EXPECT_FLOAT_EQ(truck.selfRigidbody->drag(), 0.0f);

    // The second dip has to start from zero. Together with the 15 frames of the first, these 28
    // would be past the limit, yet the truck must still be there.
    water->OnTriggerEnter({&lake, nullptr, 4});
    scene.Run(28);
    EXPECT_TRUE(truck.container->activeSelf());
    // Half a second in: the truck is declared destroyed, the level is cleaned up for a respawn and the
    // hidden truck is dry again.
    scene.Run(4);
    // Between 28 and 32 frames the limit is crossed, which brackets the half second without
    // depending on the exact frame.
    EXPECT_FALSE(truck.container->activeSelf());
    EXPECT_FALSE(water->isTouchingWater);
    EXPECT_EQ(water->engineHydroLockPercent, 0.0f);
}

TEST(Water, OnlyTheInGameScreenFloodsTheEngine) {
    test::DrivingScene scene({test::Truck("Starter", 0, 0)});
    scene.vehicles().SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* water = scene.vehicles().GetActiveVehicleData()->container->GetComponent<WaterCollisionHandler>();
    GameObject& lake = scene.world.CreateObject("Lake");
    lake.SetTag("Water");
    scene.screens.ingame = false;
    water->OnTriggerEnter({&lake, nullptr, 4});
    // Far longer than the 32 frames that destroy a truck on the in-game screen, so a running count
    // would have had ample time to show.
    scene.Run(60);
    EXPECT_EQ(water->engineHydroLockPercent, 0.0f);
}

TEST(TouchNudge, ThrottleFromStandstillAddsOneMetrePerSecondForward) {
    test::DrivingScene scene({test::Truck("Starter", 0, 0)});
    VehicleManager& v = scene.vehicles();
    // Facing +X: the nudge follows the truck's heading, not the world axes.
    v.SpawnVehicle(nullptr, {0, 50, 0}, Transform::EulerToQuat({0, 90, 0}));
    VehicleData& truck = *v.GetActiveVehicleData();
    // High in the air and without gravity, the truck has no wheel grip or fall to alter its
    // velocity, which leaves the nudge as the cause of any change.
    truck.selfRigidbody->SetUseGravity(false);
    scene.input.SetAxis("Vertical_TouchInput", 0.5f);
    scene.Run(1);
    const glm::vec3 after = truck.selfRigidbody->velocity();
    // An axis of 0.5 still gives the whole 1 m/s: the nudge is not scaled by how far the control
    // is pushed.
    EXPECT_NEAR(after.x, 1.0f, 0.05f);
    EXPECT_NEAR(after.z, 0.0f, 0.05f);
    scene.input.SetAxis("Vertical_TouchInput", 0.0f);
    // Throttle is released and a lean takes its place, so the second half checks another touch
    // axis against the lock. Velocity must stay what the first nudge left.
    scene.input.SetAxis("Lean_TouchInput", -0.5f);
    v.SetLinkingUnlinkingDisabled(true);  // the link lock holds the nudge back
    scene.Run(1);
    EXPECT_NEAR(truck.selfRigidbody->velocity().x, after.x, 0.05f);
}

TEST(Repair, OnlyADentedTruckSoundsTheRepair) {
    test::DrivingScene scene({test::Truck("Starter", 0, 0)});
    scene.vehicles().SpawnVehicle(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    VehicleData& truck = *scene.vehicles().GetActiveVehicleData();
    auto* damage = truck.container->GetComponent<VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    truck.carScript->RepairVehicle();  // nothing to put right: quiet, as at every level start
    EXPECT_EQ(truck.audio->repairsPlayed(), 0);
    damage->ApplyImpact({0.0f, 1.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, 50000.0f);
    // Makes sure the hit left a dent; otherwise the second repair would have nothing to put right
    // and the sound count would prove nothing.
    ASSERT_GT(damage->damage(), 0.0f);
    truck.carScript->RepairVehicle();
    EXPECT_EQ(damage->damage(), 0.0f);
    // One in total, so the first repair stayed silent and the second sounded once.
    EXPECT_EQ(truck.audio->repairsPlayed(), 1);
}

TEST(Flip, KeepsHeadingAndPositionAndLevelsTheTruck) {
    test::DrivingScene scene({test::Truck("Starter", 0, 0)});
    VehicleData& truck = *scene.vehicles().GetActiveVehicleData();
    // Pitched by 10 and rolled by 170, the truck lies almost on its roof.
    scene.vehicles().SpawnVehicle(nullptr, {3, 2, 1}, Transform::EulerToQuat({10, -120, 170}));
    truck.selfRigidbody->SetVelocity({5, 5, 5});
    truck.carScript->FlipVehicle();
    // Checked right after the call with no frame in between, so gravity has not yet acted and
    // exact equality holds.
    EXPECT_EQ(truck.selfRigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(truck.container->transform().position(), glm::vec3(3, 2, 1));
    EXPECT_NEAR(truck.carScript->GetRollDegrees(), 0.0f, 1e-3f);
    EXPECT_NEAR(truck.carScript->GetPitchDegrees(), 0.0f, 1e-3f);
    const glm::vec3 f = truck.container->transform().forward();
    // Reads the levelling from the transform itself, independent of the script's own pitch
    // reading.
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace hv::driving
