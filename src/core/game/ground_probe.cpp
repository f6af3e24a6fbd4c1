#include "core/game/ground_probe.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace hv::core {
namespace {

// Above the truck the far side's probe starts, so ground up to this much higher is still found.
constexpr float kProbeRise = 50.0f;
// How far below the probe's start ground is looked for.
constexpr float kProbeDepth = 250.0f;
// The near side's probe starts just above the truck's origin, under any bridge or sign it passes.
constexpr float kNearProbeRise = 2.0f;

std::optional<float> GroundBelow(const PhysicsWorld& physics, const glm::vec3& at, float rise) {
    const LayerMask ground = LayerNames::Mask({"Road", "Terrain"});
    const auto hit =
        physics.Raycast(at + glm::vec3(0.0f, rise, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), kProbeDepth, ground);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

}  // namespace

glm::vec3 LandOnGround(const PhysicsWorld& physics, const glm::vec3& start, const glm::vec3& shift) {
    const std::optional<float> here = GroundBelow(physics, start, kNearProbeRise);
    const std::optional<float> there = GroundBelow(physics, start + shift, kProbeRise);
    if (!here || !there) {
        log::Warn("Map wrap: no ground {} at {:.1f},{:.1f}; the rig keeps its height",
                  here ? "ahead" : "below", (here ? start + shift : start).x,
                  (here ? start + shift : start).z);
        return shift;
    }
    return {shift.x, *there - *here, shift.z};
}

}  // namespace hv::core
