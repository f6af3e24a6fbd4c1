/*
 * Gathers the transforms and objects a camera needs from the truck that is active now.
 * ActiveTruckParts first tries the roster's own record, which holds direct pointers; if that fails
 * it walks the truck's transform tree and matches child names. Nothing is cached, so a change of
 * truck shows at the next call.
 */
#include "controls/follow_target.h"

#include <string_view>

#include "core/seams/vehicle_manager_seam.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"

namespace hv::controls {

Transform* FindDescendant(Transform& root, const char* name) {
    if (root.gameObject().name() == name) return &root;
    // Depth first: a match deep under the first child wins over a shallower one under the second.
    for (Transform* child : root.children())
        if (Transform* found = FindDescendant(*child, name)) return found;
    return nullptr;
}

namespace {

bool TrailerCoupled(core::VehicleSeam& truck) {
    core::TrailerControlSeam* trailer = truck.TrailerControl();
    return trailer != nullptr && !trailer->IsTrailerBroken();
}

// The roster's own record knows the truck's parts. Only the roster's inline surface is used (its
// instance, fields and the seam's virtual call) so this layer needs none of its symbols at link time.
bool FromRoster(Transform* followOverride, FollowTargetParts& parts) {
    core::VehicleManagerSeam* seam = core::VehicleManagerSeam::Instance();
    driving::VehicleManager* roster = driving::VehicleManager::Instance();
    // The downcast below holds only for records the roster itself hands out, so any other
    // implementation of the seam must take the search by name.
    if (seam == nullptr || roster == nullptr || static_cast<core::VehicleManagerSeam*>(roster) != seam)
        return false;
    core::VehicleSeam* active = seam->GetActiveVehicle();
    // The roster hands out its own records, so the active entry is a VehicleData.
    driving::VehicleData* truck = static_cast<driving::VehicleData*>(active);
    // Leaves before parts is written, so the fallback starts from empty fields.
    if (truck == nullptr || truck->container == nullptr) return false;
    parts.target = followOverride;
    if (parts.target == nullptr && truck->selfRigidbody != nullptr)
        parts.target = &truck->selfRigidbody->transform();
    if (parts.target == nullptr) parts.target = &truck->container->transform();
    parts.thirdPerson = truck->camera3rdPerson;
    parts.firstPerson = truck->camera1stPerson;
    parts.body = truck->vehicleBody;
    parts.interiorBody = truck->vehicleInteriorBody;
    parts.trailerCoupled = TrailerCoupled(*truck);
    return true;
}

}  // namespace

FollowTargetParts ActiveTruckParts(Transform* followOverride) {
    FollowTargetParts parts;
    if (FromRoster(followOverride, parts)) return parts;
    parts.target = followOverride;
    core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    Transform* root = truck != nullptr ? truck->VehicleTransform() : nullptr;
    // With no truck, the override also serves as the root of the name search.
    if (root == nullptr) root = followOverride;
    // With neither a truck nor an override every pointer stays null, so callers must check target.
    if (root == nullptr) return parts;
    if (parts.target == nullptr) parts.target = root;
    parts.thirdPerson = truck != nullptr ? truck->Camera3rdPersonTransform() : nullptr;
    // The truck's own answer comes first; the name search only fills a gap.
    if (parts.thirdPerson == nullptr) parts.thirdPerson = FindDescendant(*root, kThirdPersonPointName);
    parts.firstPerson = FindDescendant(*root, kFirstPersonPointName);
    if (Transform* body = FindDescendant(*root, kVehicleBodyName)) parts.body = &body->gameObject();
    if (Transform* interior = FindDescendant(*root, kVehicleInteriorBodyName))
        parts.interiorBody = &interior->gameObject();
    if (truck != nullptr) parts.trailerCoupled = TrailerCoupled(*truck);
    return parts;
}

}  // namespace hv::controls
