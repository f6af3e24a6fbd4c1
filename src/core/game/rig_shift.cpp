/*
 * Adds one offset to the truck's position and passes the same offset to the trailer control,
 * unless that is missing or broken.
 */
#include "core/game/rig_shift.h"

#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/transform.h"

namespace hv::core {

void ShiftRig(VehicleSeam& truck, const glm::vec3& shift) {
    if (Transform* at = truck.VehicleTransform()) at->SetPosition(at->position() + shift);
    TrailerControlSeam* trailer = truck.TrailerControl();
    if (trailer != nullptr && !trailer->IsTrailerBroken()) trailer->MoveBy(shift);
}

}  // namespace hv::core
