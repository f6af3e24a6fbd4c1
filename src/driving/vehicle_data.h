#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/rigid_body_adapter.h"
#include "engine/core/object_ref.h"

namespace hv {
class GameObject;
class RigidBody;
class Transform;
class VehicleController;
class VehicleAudio;
}  // namespace hv

namespace hv::driving {

class VehicleHandler;
class SirenHandler;
class TrailerController;

using core::SirenTypes;

// One truck of the roster: its scene objects and the values its definition gave it. Everything but
// the trailer links, the siren kind and the unlocked flag is set once when the truck is built.
class VehicleData : public core::VehicleSeam {
public:
    std::string truckName;  // also the prefix of the truck's lock-status key
    int vehicleIndexOnVehicleManagerList = 0;
    GameObject* container = nullptr;
    // The coupled trailer; reads null once that trailer is destroyed (a yard reset replaces trailers
    // while a truck may still be coupled, or parked coupled after a truck change).
    ObjectRef<GameObject> trailerContainer;
    ObjectRef<TrailerController> trailerControlRef;
    VehicleHandler* carScript = nullptr;
    SirenHandler* siren = nullptr;
    RigidBody* selfRigidbody = nullptr;
    VehicleController* controller = nullptr;
    VehicleAudio* audio = nullptr;
    Transform* camera3rdPerson = nullptr;
    Transform* camera1stPerson = nullptr;
    GameObject* vehicleBody = nullptr;
    GameObject* vehicleInteriorBody = nullptr;
    GameObject* vehicleHangarModel = nullptr;
    int arbitrarySpeedValuePercent = 50;
    int arbitraryAccelerationValuePercent = 50;
    int arbitraryHandlingValuePercent = 50;
    float mileageNeededToUse = 0.0f;  // miles
    int priceToUnlock = 0;            // coins
    std::string truckImageSpriteName;
    SirenTypes activeSirenType = SirenTypes::None;
    float containerForwardPos = -2.0f;
    float containerUpwardPos = 1.25f;
    glm::vec3 jointAnchorPos{0.0f, 1.25f, -2.0f};
    float connectedMassScale = 1.0f;
    float fuelTankMiles = 5.0f;

    static std::string LockStatusKey(const std::string& truckName) { return truckName + "LockStatus"; }
    bool IsUnlocked() const { return isLocked_; }
    // Writes the preference key (1 or 0) first, then the flag.
    void SetIsUnlocked(bool unlocked);

    // core::VehicleSeam
    Transform* VehicleTransform() override;
    core::RigidBodySeam* Body() override;
    bool HasHandler() const override { return carScript != nullptr; }
    void ResetVehicle() override;
    std::vector<core::Bounds> AllChildBoxColliders() const override;
    void SetContainerActive(bool active) override;
    Transform* Camera3rdPersonTransform() override { return camera3rdPerson; }
    core::TrailerControlSeam* TrailerControl() override;

private:
    // Despite the name this is true when the truck is unlocked, as the saved key reads.
    bool isLocked_ = false;
    RigidBodyAdapter bodyAdapter_;
};

}  // namespace hv::driving
