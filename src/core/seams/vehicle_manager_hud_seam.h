#pragma once

#include "core/seams/vehicle_manager_screens_seam.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// What the driving HUD reads of the truck roster each frame.
class VehicleManagerHudSeam : public WorldInstance<VehicleManagerHudSeam> {
public:
    virtual ~VehicleManagerHudSeam() = default;
    // Signed forward speed of the active truck in miles per hour; 0 without a truck.
    virtual float GetSpeed() const = 0;
    // The active truck's vehicle controller speed as the physics reports it (metres per second, signed).
    virtual float ActiveControllerSpeed() const = 0;
    virtual SirenTypes ActiveSirenType() const = 0;
};

}  // namespace hv::core
