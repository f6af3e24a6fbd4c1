#include "app/autopilot/junction_ahead.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "hud/minimap/lane_route.h"

namespace hv::app {
namespace {
// The scene object that carries every junction's pad (a disc of asphalt where the roads meet).
constexpr std::string_view kJunctionPads = "Junctions";
constexpr float kSampleStep = 3.0f;  // m between the points looked at along the route
}  // namespace

bool OnJunction(const World& world, const glm::vec3& at) {
    const PhysicsWorld* physics = PhysicsWorld::Of(world);
    if (physics == nullptr) return false;
    const int road = LayerNames::Find("Road");
    const LayerMask mask = road >= 0 ? LayerBit(road) : kAllLayers;
    for (const RaycastHit& hit :
         physics->RaycastAll(glm::vec3(at.x, at.y + 4.0f, at.z), {0.0f, -1.0f, 0.0f}, 10.0f, mask))
        if (hit.collider != nullptr && hit.collider->gameObject().name() == kJunctionPads) return true;
    return false;
}

float JunctionAlong(const World& world, const std::vector<glm::vec3>& route, const glm::vec3& from,
                    float scan) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    if (route.size() < 2) return kNone;
    const hud::RouteSpot spot = hud::NearestOnRoute(route, from);
    glm::vec3 at = glm::mix(route[spot.segment], route[spot.segment + 1], spot.t);
    float along = 0.0f;
    for (std::size_t i = spot.segment; i + 1 < route.size() && along <= scan; ++i) {
        const glm::vec3 end = route[i + 1];
        const float length = glm::distance(at, end);
        // A wrapping map's edge: the route goes on from the far side, nothing to look at between.
        if (length > hud::kRouteWrapJump) break;
        for (float d = 0.0f; d < length && along + d <= scan; d += kSampleStep)
            if (OnJunction(world, glm::mix(at, end, d / length))) return along + d;
        along += length;
        at = end;
    }
    return kNone;
}

}  // namespace hv::app
