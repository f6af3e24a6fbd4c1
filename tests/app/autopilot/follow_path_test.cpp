#include <gtest/gtest.h>
#include <algorithm>

#include "app/autopilot/autopilot.h"
#include "controls/truck_input.h"
#include "core/content/content_loader.h"
#include "driving/truck_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::app {
namespace {

TEST(AutopilotPath, SteersTowardsThePathAndSlowsAtItsEnd) {
    const std::vector<glm::vec3> straight = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    // Heading +Z, the path 5 m to the right (+X): steer right.
    const DriveCommand right = FollowPath(straight, {-5, 0, 10}, {0, 0, 1}, 5.0f, 12.0f, 12.0f);
    EXPECT_GT(right.steer, 0.2f);
    EXPECT_GT(right.throttle, 0.0f);
    const DriveCommand left = FollowPath(straight, {5, 0, 10}, {0, 0, 1}, 5.0f, 12.0f, 12.0f);
    EXPECT_LT(left.steer, -0.2f);
    // Fast, two metres from the end: brake.
    const DriveCommand stop = FollowPath(straight, {0, 0, 198}, {0, 0, 1}, 10.0f, 12.0f, 12.0f);
    EXPECT_GT(stop.brake, 0.0f);
    EXPECT_EQ(stop.throttle, 0.0f);
    EXPECT_EQ(FollowPath({}, {0, 0, 0}, {0, 0, 1}, 0.0f, 12.0f, 12.0f).brake, 1.0f);
}

TEST(AutopilotPath, BrakesBeforeASquareCornerButHoldsCruiseOnTheStraight) {
    // At 11 m/s, 30 m short of a right-angle left turn: slow to corner speed first.
    const std::vector<glm::vec3> corner = {{0, 0, 0}, {0, 0, 100}, {-100, 0, 100}};
    const DriveCommand before = FollowPath(corner, {0, 0, 70}, {0, 0, 1}, 11.0f, 12.0f, 12.0f);
    EXPECT_GT(before.brake, 0.0f);
    EXPECT_EQ(before.throttle, 0.0f);
    // Far from the corner the same speed is kept.
    const DriveCommand far = FollowPath(corner, {0, 0, 10}, {0, 0, 1}, 11.0f, 12.0f, 12.0f);
    EXPECT_EQ(far.brake, 0.0f);
}

// The shipped first truck on flat ground, rolling at `speed` along its nose, held by the stopping
// pedals through the controls for a few seconds: it must come to rest, not drive off the other way.
TEST(AutopilotPath, SwingsWideBeforeARightTurnOnlyAsFarAsAllowed) {
    // Up +Z, then a square right turn (+X) 20 m ahead of the truck, which is in the middle of its lane.
    const std::vector<glm::vec3> road = {{0, 0, 0}, {0, 0, 25}, {40, 0, 25}};
    const DriveCommand full = FollowPath(road, {0, 0, 5}, {0, 0, 1}, 5.0f, 12.0f, 12.0f, false, true);
    // With a car coming in the oncoming lane the swing stays within the rig's own lane.
    const DriveCommand kept = FollowPath(road, {0, 0, 5}, {0, 0, 1}, 5.0f, 12.0f, 12.0f, false, true, 0.4f);
    EXPECT_LT(full.steer, -0.2f);  // out to the left, over the centre line
    EXPECT_GT(kept.steer, -0.1f);
    EXPECT_LT(kept.steer, 0.0f);
}

TEST(AutopilotPedals, StoppingPedalsBringTheRealTruckToRestFromEitherDirection) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    ASSERT_FALSE(content.trucks.empty());
    for (const float speed : {-6.0f, -2.0f, -0.8f, 0.8f, 6.0f}) {
        SCOPED_TRACE(speed);
        World world;
        std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
        auto& ground = world.CreateObject("Ground").AddComponent<BoxCollider>();
        ground.SetSize({400.0f, 1.0f, 400.0f});
        ground.SetCenter({0.0f, -0.5f, 0.0f});
        driving::TruckBuildOptions options;
        options.meshes = false;
        options.layer = 11;
        auto truck = driving::BuildTruck(world, content.trucks.front(), 0, options);
        truck->container->SetActive(true);
        for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
        truck->selfRigidbody->SetVelocity(truck->container->transform().forward() * speed);
        float along = speed;
        for (int i = 0; i < 300; ++i) {
            const DriveCommand pedals = StoppingPedals(along);
            // Through the controls' pedal rules, as the player's triggers reach the truck.
            VehicleInput in = controls::VehicleInputFor(pedals.steer, pedals.throttle - pedals.brake, along);
            in.handbrake = std::max(in.handbrake, pedals.handbrake);
            truck->controller->SetInput(in);
            world.Frame(1.0f / 60.0f);
            along = glm::dot(truck->selfRigidbody->velocity(), truck->container->transform().forward());
            // Never speeding up past where it started, in either direction.
            ASSERT_LE(std::abs(along), std::abs(speed) + 0.3f) << "frame " << i;
        }
        EXPECT_LT(std::abs(along), 0.3f);
    }
}

}  // namespace
}  // namespace hv::app

namespace hv::app {
namespace {

// The line round a car standing 20 m up a straight road heading +Z: out to the left (-X), beside the car
// until the rig's tail is past it, then back in the lane.
TEST(AutopilotPath, PassingLineGoesRoundTheCarAndBackIntoTheLane) {
    const std::vector<glm::vec3> road = {{0, 0, -10}, {0, 0, 50}, {0, 0, 300}};
    const std::vector<glm::vec3> line = PassingLine(road, {0.3f, 0, 0}, 20.0f, 3.5f, 20.0f);
    ASSERT_GE(line.size(), 20u);
    const auto sideAt = [&](float z) {
        const auto near = std::min_element(
            line.begin(), line.end(),
            [z](const glm::vec3& a, const glm::vec3& b) { return std::abs(a.z - z) < std::abs(b.z - z); });
        return near->x;
    };
    EXPECT_NEAR(line.front().x, 0.0f, 0.01f);
    EXPECT_NEAR(line.front().z, 0.0f, 0.01f);
    EXPECT_NEAR(sideAt(20.0f), -3.5f, 0.01f);  // beside the car
    EXPECT_NEAR(sideAt(29.0f), -3.5f, 0.01f);  // still out while the trailer passes it
    EXPECT_NEAR(sideAt(55.0f), 0.0f, 0.01f);   // back in the lane
    for (std::size_t i = 0; i + 1 < line.size(); ++i) EXPECT_LT(line[i].z, line[i + 1].z + 1e-3f);
    EXPECT_TRUE(PassingLine({}, {0, 0, 0}, 20.0f, 3.5f, 20.0f).empty());
}

}  // namespace
}  // namespace hv::app
