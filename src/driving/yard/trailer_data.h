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
    int IndexInList = 0;
    TrailerSpawnerBehaviour* Spawner = nullptr;
    GameObject* ContainerGO = nullptr;
    TrailerController* ControllerComp = nullptr;
    bool IsActive = false;  // the coupled one; at most one record is active
    bool Attachable = false;
    GameObject* HighlightMark = nullptr;
    // The trailer's pivot (its kingpin) as it was spawned; a yard reset puts it back here.
    glm::vec3 TrailerInitialPosition{0.0f};
    glm::vec3 TrailerInitialForward{0.0f, 0.0f, 1.0f};
    glm::quat TrailerInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<GameObject*> Items;  // cargo now loaded, destroyed ones included until the next clean-up
    std::string MissionTitleValue;
    bool TrailerIsUsedBefore = false;
    // The running copy of the trailer's mission, owned by the missions; opaque here.
    void* AssignedMission = nullptr;

    std::string MissionTitle() const override { return MissionTitleValue; }
    void SetTrailerIsUsedBefore(bool used) override { TrailerIsUsedBefore = used; }
};

}  // namespace hv::driving
