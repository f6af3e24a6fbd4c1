#pragma once

#include "app/world/world_builder.h"
#include "core/content/content_defs.h"

namespace hv {
class Transform;
class World;
}  // namespace hv
namespace hv::driving {
class MissionsManager;
class TimerBehaviour;
}  // namespace hv::driving
namespace hv::hud {
class MinimapManager;
}

namespace hv::app {

struct DeliveryManagers {
    driving::MissionsManager* missions = nullptr;
    driving::TimerBehaviour* timer = nullptr;
    hud::MinimapManager* minimap = nullptr;
};

// The missions manager (job templates with the built destinations of every map, the first map's yard
// proximity and marker colour) and the minimap (with every map's lanes for the route line). Call after
// BuildWorld and the HUD; ingameParent is the HUD's in-game panel, or null for their own canvases.
DeliveryManagers AddDeliveryManagers(World& world, const content::LoadedContent& content,
                                     const BuiltWorld& built, Transform* ingameParent = nullptr);

}  // namespace hv::app
