#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/seams/yard_depot_manager_screens_seam.h"

namespace hv {
class GameObject;
}

namespace hv::driving {

class TrailerController;
class TrailerSpawnerBehaviour;

// One trailer of the yard. Owned by the trailers manager; the spot that spawned it, the coupling and
// the missions read and change it in place.
struct TrailerData : core::YardTrailerSeam {
    int indexInList = 0;
    TrailerSpawnerBehaviour* spawner = nullptr;
    GameObject* containerGo = nullptr;
    TrailerController* controllerComp = nullptr;
    bool isActive = false;  // the coupled one; at most one record is active
    bool isAttachable = false;
    GameObject* highlightMark = nullptr;
    // The trailer's pivot (its kingpin) as it was spawned; a yard reset puts it back here.
    glm::vec3 trailerInitialPosition{0.0f};
    glm::vec3 trailerInitialForward{0.0f, 0.0f, 1.0f};
    glm::quat trailerInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<GameObject*> items;  // cargo now loaded, destroyed ones included until the next clean-up
    std::string missionTitleValue;
    bool hasBeenUsedBefore = false;
    // The running copy of the trailer's mission, owned by the missions; opaque here.
    void* assignedMission = nullptr;

    std::string MissionTitle() const override { return missionTitleValue; }
    void SetTrailerIsUsedBefore(bool used) override { hasBeenUsedBefore = used; }
};

}  // namespace hv::driving
