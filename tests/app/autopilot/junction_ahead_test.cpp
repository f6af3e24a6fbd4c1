// The autopilot finds the next junction along its route by the paved pad where the roads meet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/autopilot/junction_ahead.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace hv::app {
namespace {

TEST(AutopilotJunctionAhead, FindsThePadAlongTheRouteAndNothingElse) {
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    // A long road surface along +Z, and a junction's pad 10 m square centred 60 m up it.
    auto& road = world.CreateObject("Road surface").AddComponent<BoxCollider>();
    road.SetSize({8.0f, 0.1f, 400.0f});
    road.SetCenter({0.0f, -0.05f, 0.0f});
    auto& pad = world.CreateObject("Junctions").AddComponent<BoxCollider>();
    pad.SetSize({10.0f, 0.02f, 10.0f});
    pad.SetCenter({0.0f, 0.0f, 60.0f});
    world.Frame(1.0f / 60.0f);

    const std::vector<glm::vec3> route = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    EXPECT_TRUE(OnJunction(world, {0, 0, 60}));
    EXPECT_FALSE(OnJunction(world, {0, 0, 30}));
    struct Case {
        glm::vec3 from;
        float scan;
        float expected;  // negative: none
    };
    const Case cases[] = {
        {{0, 0, 0}, 90.0f, 55.0f},   // the pad's near edge, to the sampling step
        {{0, 0, 0}, 40.0f, -1.0f},   // beyond the scan
        {{0, 0, 60}, 30.0f, 0.0f},   // standing on it
        {{0, 0, 80}, 90.0f, -1.0f},  // passed: only ahead counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.z);
        const float along = JunctionAlong(world, route, c.from, c.scan);
        if (c.expected < 0.0f)
            EXPECT_TRUE(std::isinf(along)) << along;
        else
            EXPECT_NEAR(along, c.expected, 3.0f);
    }
    // A route over a wrapping map's edge is not followed past the jump.
    const std::vector<glm::vec3> wrapping = {{0, 0, 0}, {0, 0, 20}, {0, 0, 300}, {0, 0, 60}};
    EXPECT_TRUE(std::isinf(JunctionAlong(world, wrapping, {0, 0, 0}, 500.0f)));
}

}  // namespace
}  // namespace hv::app
