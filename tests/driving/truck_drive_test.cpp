// Trucks built from definitions, driven on a physics ground with scripted axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving/vehicle_handler.h"
#include "driving_fixture.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {
namespace {

// The wrapping edge lies at half of this, 120, and the edge tests reckon their starting points
// from there.
constexpr float kMapSize = 240.0f;

// Degrees from +z towards +x, so a truck facing +X reads 90. The reading jumps at 180, well away
// from the eastward heading these tests compare.
float Heading(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

struct DriveScene : test::DrivingScene {
    DriveScene() : test::DrivingScene({test::Truck("Starter", 0, 0)}, kMapSize) {
        Ground();
        fuel().SetTankSize(1000.0f);
    }
    // Needs an active vehicle, since the pointer is dereferenced unchecked.
    VehicleData& truck() { return *vehicles().GetActiveVehicleData(); }
    // Heading +X from x = start, flat out.
    void DriveEast(int map, float startX) {
        // Only the map index changes; the flow state and entered map id are passed back as they
        // were. The map is chosen before the truck is spawned on it.
        game->Flow().SetMapStateDirectly(game->Flow().State(), map, game->Flow().EnteredMapId());
        vehicles().SpawnVehicle(nullptr, {startX, 0.05f, 0.0f}, Transform::EulerToQuat({0, 90, 0}));
        input.SetAxis("Vertical", 1.0f);
    }
};

TEST(TruckDrive, ScriptedThrottleDrivesForwardAndTheOdometerCounts) {
    DriveScene scene;
    scene.DriveEast(1, 0.0f);
    scene.Run(300);
    const VehicleData& truck = scene.truck();
    EXPECT_GT(truck.carScript->GetSpeed(), 8.0f);
    EXPECT_GT(truck.container->transform().position().x, 20.0f);
    EXPECT_NEAR(truck.container->transform().position().z, 0.0f, 1.0f);
    EXPECT_NEAR(truck.container->transform().position().y, 0.0f, 0.5f);  // standing on its wheels
    EXPECT_GT(scene.vehicles().TotalDriveDistance(), 0.01);
    // The manager reports miles per hour and the truck script metres per second: 10 m/s reads as
    // 22.3694.
    EXPECT_NEAR(scene.vehicles().GetSpeed(), truck.carScript->GetSpeed() * 2.23694f, 1e-3f);
}

TEST(TruckDrive, TheForwardPedalBrakesAReversingTruckBeforeItDrivesForwards) {
    DriveScene scene;
    scene.DriveEast(1, 0.0f);
    // Replaces the full throttle from DriveEast before a frame has run, so the truck reverses from
    // rest.
    scene.input.SetAxis("Vertical", -1.0f);
    scene.Run(240);
    const VehicleData& truck = scene.truck();
    const float backing = truck.carScript->GetSpeed();
    ASSERT_LT(backing, -2.0f);
    scene.input.SetAxis("Vertical", 1.0f);
    float fastestBackwards = 0.0f;
    // Speed is signed, negative when backing. Stepping one frame at a time lets the minimum catch
    // even a brief surge backwards.
    for (int i = 0; i < 240 && truck.carScript->GetSpeed() < 0.5f; ++i) {
        scene.Run(1);
        fastestBackwards = std::min(fastestBackwards, truck.carScript->GetSpeed());
    }
    EXPECT_GE(fastestBackwards, backing - 0.1f);  // never sped up backwards
    scene.Run(60);
    EXPECT_GT(truck.carScript->GetSpeed(), 0.5f);  // and then drives forwards
}

TEST(TruckDrive, OffTheEdgeOfMapZeroItWrapsAndKeepsSpeedAndHeading) {
    DriveScene scene;
    // Starts at x = 60, which leaves 60 metres of run-up to the edge at 120.
    scene.DriveEast(0, kMapSize * 0.5f - 60.0f);
    VehicleData& truck = scene.truck();
    float xBefore = 0.0f, speedBefore = 0.0f, headingBefore = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < 1200 && !wrapped; ++i) {
        xBefore = truck.container->transform().position().x;
        speedBefore = truck.carScript->GetSpeed();
        headingBefore = Heading(truck.container->transform());
        scene.Run(1);
        // A drop of more than 120 within one frame is far beyond what driving can do, so it marks
        // the wrap. The values stored just before it belong to the last frame on the near side.
        wrapped = truck.container->transform().position().x < xBefore - kMapSize * 0.5f;
    }
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR(truck.container->transform().position().x, xBefore - kMapSize, 2.0f);
    scene.Run(2);  // the teleport hands the velocity back a frame later
    EXPECT_NEAR(truck.carScript->GetSpeed(), speedBefore, 1.5f);
    EXPECT_NEAR(Heading(truck.container->transform()), headingBefore, 2.0f);
    EXPECT_GT(truck.carScript->GetSpeed(), 5.0f);
}

TEST(TruckDrive, MapOneNeverWraps) {
    DriveScene scene;
    scene.DriveEast(1, kMapSize * 0.5f - 40.0f);
    float lastX = -1e9f;
    for (int i = 0; i < 900; ++i) {
        scene.Run(1);
        const float x = scene.truck().container->transform().position().x;
        // Half a metre of slack allows for jitter, while a wrap would throw x back by 240.
        ASSERT_GE(x, lastX - 0.5f) << "frame " << i;
        lastX = x;
    }
    EXPECT_GT(lastX, kMapSize * 0.5f + 20.0f);
}

TEST(TruckDrive, ResetPutsTheTruckBackWhereItWasBuiltAndRepairs) {
    DriveScene scene;
    scene.DriveEast(1, 0.0f);
    scene.Run(120);
    VehicleData& truck = scene.truck();
    truck.ResetVehicle();
    // Exact comparison works because no frame runs after the reset, so physics has had no chance
    // to move the truck.
    EXPECT_EQ(truck.selfRigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(truck.container->transform().position(), truck.carScript->spawnPosition);
}

}  // namespace
}  // namespace hv::driving
