#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv::content {
struct CargoItemDef;
}

namespace hv::driving {

// One cargo slot on a trailer: creates one of its possible items there and destroys what it made.
class RandomItemSpawner : public Component {
public:
    std::vector<const content::CargoItemDef*> possibleSpawns;
    std::vector<GameObject*> activeItems;
    bool buildMeshes = true;

    // The new item, loaded at the slot and held there; nothing when the slot has no possible items.
    GameObject* SpawnItems(const glm::vec3& velocity, const glm::vec3& angularVelocity);
    void CleanupItems();

    void OnDestroy() override { CleanupItems(); }
};

// Sets the layer on obj and its whole subtree. With dontChangeCargoLayerItems, a subtree already on
// "CargoItems" is left alone.
void SetLayerRecursively(GameObject& obj, int layer, bool dontChangeCargoLayerItems);

}  // namespace hv::driving
