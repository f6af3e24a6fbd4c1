#include "controls/follow_target.h"

#include <string_view>

#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"

namespace hv::controls {

Transform* FindDescendant(Transform& root, const char* name) {
    if (root.gameObject().name() == name) return &root;
    for (Transform* child : root.children())
        if (Transform* found = FindDescendant(*child, name)) return found;
    return nullptr;
}

FollowTargetParts ActiveTruckParts(Transform* followOverride) {
    FollowTargetParts parts;
    parts.target = followOverride;
    core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    Transform* root = truck != nullptr ? truck->VehicleTransform() : nullptr;
    if (root == nullptr) root = followOverride;
    if (root == nullptr) return parts;
    if (parts.target == nullptr) parts.target = root;
    parts.thirdPerson = truck != nullptr ? truck->Camera3rdPersonTransform() : nullptr;
    if (parts.thirdPerson == nullptr) parts.thirdPerson = FindDescendant(*root, kThirdPersonPointName);
    parts.firstPerson = FindDescendant(*root, kFirstPersonPointName);
    if (Transform* body = FindDescendant(*root, kVehicleBodyName)) parts.body = &body->gameObject();
    if (Transform* interior = FindDescendant(*root, kVehicleInteriorBodyName))
        parts.interiorBody = &interior->gameObject();
    if (truck != nullptr)
        if (core::TrailerControlSeam* trailer = truck->TrailerControl())
            parts.trailerCoupled = !trailer->IsTrailerBroken();
    return parts;
}

}  // namespace hv::controls
