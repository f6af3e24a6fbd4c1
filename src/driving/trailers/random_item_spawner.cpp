/*
 * Fills one cargo slot: picks a definition, builds the item as a world object of its own in the
 * slot's pose, and tells it which trailer body and local pose it belongs to. activeItems is what
 * CleanupItems destroys, so an item destroyed elsewhere must be erased from it through the item's
 * callback.
 */
#include "driving/trailers/random_item_spawner.h"

#include "core/content/content_defs.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/trailer_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

void SetLayerRecursively(GameObject& obj, int layer, bool dontChangeCargoLayerItems) {
    if (dontChangeCargoLayerItems && obj.layer() == CargoItemsLayer()) return;
    obj.SetLayer(layer);
    for (Transform* child : obj.transform().children())
        SetLayerRecursively(child->gameObject(), layer, dontChangeCargoLayerItems);
}

GameObject* RandomItemSpawner::SpawnItems(const glm::vec3& velocity, const glm::vec3& angularVelocity) {
    if (possibleSpawns.empty()) return nullptr;
    // Without a random source the first definition is taken.
    const int pick =
        Random::HasInstance() ? Random::Instance()->Range(0, static_cast<int>(possibleSpawns.size())) : 0;
    const content::CargoItemDef* def = possibleSpawns[static_cast<std::size_t>(pick)];
    if (def == nullptr) return nullptr;

    GameObject& item = BuildCargoItem(world(), *def, buildMeshes);
    item.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    SetLayerRecursively(item, CargoItemsLayer(), true);
    const glm::vec3 scale = transform().localScale();
    if (scale != glm::vec3(1.0f)) item.transform().SetLocalScale(item.transform().localScale() * scale);

    if (auto* rider = item.GetComponent<ParentOnEnter>()) {
        rider->homeTrailer = transform().parent() != nullptr
                                 ? transform().parent()->gameObject().GetComponentInParent<RigidBody>()
                                 : nullptr;
        // Read in the parent's frame, which is the trailer body's own frame because BuildTrailer
        // hangs each slot directly on the root.
        rider->slotPosition = transform().localPosition();
        rider->slotRotation = transform().localRotation();
        rider->onItemDestroyed = [this](GameObject& gone) { std::erase(activeItems, &gone); };
    }
    if (auto* body = item.GetComponent<RigidBody>()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
    }
    activeItems.push_back(&item);
    return &item;
}

void RandomItemSpawner::CleanupItems() {
    // The list is emptied before anything is destroyed, because a destroyed item can call back and
    // erase itself from activeItems, which would upset a loop running over it.
    std::vector<GameObject*> items;
    items.swap(activeItems);
    for (GameObject* item : items)
        if (item != nullptr && !item->isDestroyed()) world().Destroy(*item);
}

}  // namespace hv::driving
