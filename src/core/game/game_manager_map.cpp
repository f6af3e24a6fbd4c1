#include "core/game/game_manager.h"
#include "core/game/ground_probe.h"
#include "core/game/rig_shift.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace hv::core {

Routine GameManager::SeamlessTeleport(glm::vec3 movementAmount) {
    co_await NextFrame{};
    // Looked up after the wait: the truck may have changed or gone in the meantime.
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck == nullptr || !truck->HasHandler()) co_return;
    Transform* truckTransform = truck->VehicleTransform();
    if (truckTransform == nullptr) co_return;
    const glm::vec3 start = truckTransform->position();
    // Across the edge the ground may lie higher or lower: the rig lands on it instead of keeping its
    // height and sinking into a rise or dropping onto a dip.
    if (const PhysicsWorld* physics = PhysicsWorld::Of(world()))
        movementAmount = LandOnGround(*physics, start, movementAmount);
    // Truck, trailer and load in the same step, bodies left moving: they keep their speeds and their
    // places on each other, where a kinematic pause would stop the rig while its load slid on.
    ShiftRig(*truck, movementAmount);
    if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) camera->SeamlessTeleport(movementAmount);
}

bool GameManager::DoesBoxColFullyContainsTheColliders(const Bounds& targetBox,
                                                      const std::vector<Bounds>& itemCols) {
    for (const Bounds& item : itemCols)
        if (!targetBox.Contains(item.min()) || !targetBox.Contains(item.max())) return false;
    return true;
}

bool GameManager::IsTrailerInsideTheDropOffZone() const {
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    TrailerControlSeam* trailer = truck != nullptr ? truck->TrailerControl() : nullptr;
    const MissionsManagerSeam* missions = MissionsManagerSeam::Instance();
    if (trailer == nullptr || missions == nullptr) return false;
    const auto zone = missions->TargetHighlighterBounds();
    return zone && DoesBoxColFullyContainsTheColliders(*zone, trailer->AllColliders());
}

bool GameManager::IsTruckInsideTheBox(const Bounds& theBox) const {
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck == nullptr) return false;
    std::vector<Bounds> colliders;
    if (truck->HasHandler()) colliders = truck->AllChildBoxColliders();
    if (TrailerControlSeam* trailer = truck->TrailerControl()) {
        const auto trailerColliders = trailer->AllColliders();
        colliders.insert(colliders.end(), trailerColliders.begin(), trailerColliders.end());
    }
    return DoesBoxColFullyContainsTheColliders(theBox, colliders);
}

}  // namespace hv::core
