#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/content/content_defs.h"

namespace hv {
class GameObject;
class Transform;
class World;
}  // namespace hv

namespace hv::driving {

class MissionsManager;
class TimerBehaviour;

struct MissionsSceneOptions {
    // Destination roots of every map ("Destination <name>", each with "Drop-off Zone" and "Drop-off Marker").
    std::vector<GameObject*> destinations;
    float proximityThreshold = 95.0f;
    glm::vec4 targetMarkerColour{0.18f, 0.76f, 0.49f, 1.0f};
    // The in-game HUD panel for the countdown; without one it gets its own canvas.
    Transform* ingameParent = nullptr;
};

struct MissionsObjects {
    MissionsManager* manager = nullptr;
    TimerBehaviour* timer = nullptr;
};

// Job templates from content, their destinations resolved by name, and the delivery countdown widget.
MissionsObjects AddMissionsManager(World& world, const content::LoadedContent& content,
                                   const MissionsSceneOptions& options);

// The templates made from content; unknown destination names and types are logged and skipped.
std::vector<struct MissionData> MissionTemplatesFrom(const content::LoadedContent& content,
                                                     const std::vector<GameObject*>& destinations);

}  // namespace hv::driving
