#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game/bounds.h"
#include "core/seams/rigid_body_seam.h"
#include "engine/core/routine.h"
#include "engine/core/static_instance.h"

namespace hv {
class Transform;
}

namespace hv::core {

// A coupled trailer, as the game manager sees it.
class TrailerControlSeam {
public:
    virtual ~TrailerControlSeam() = default;
    virtual bool IsTrailerBroken() const = 0;
    virtual RigidBodySeam* SelfRigidbody() = 0;
    virtual std::vector<Bounds> AllColliders() const = 0;
    // The load bed's centre line in world space, nose then tail; false when the trailer cannot say.
    virtual bool CentreLine(glm::vec3& /*nose*/, glm::vec3& /*tail*/) const { return false; }
    // Moves the trailer and everything it carries by `shift`, keeping their speeds (the wrap-around
    // at a map's edge). A trailer without a load to carry moves just its body.
    virtual void MoveBy(const glm::vec3& shift) {
        if (RigidBodySeam* body = SelfRigidbody()) body->SetPosition(body->position() + shift);
    }
};

// One truck of the roster with its scene objects.
class VehicleSeam {
public:
    virtual ~VehicleSeam() = default;
    virtual Transform* VehicleTransform() = 0;
    virtual RigidBodySeam* Body() = 0;
    virtual bool HasHandler() const = 0;
    // The handler's reset and its box colliders; only called when HasHandler().
    virtual void ResetVehicle() = 0;
    virtual std::vector<Bounds> AllChildBoxColliders() const = 0;
    virtual void SetContainerActive(bool active) = 0;
    virtual Transform* Camera3rdPersonTransform() = 0;
    // The trailer coupled to this truck, or nothing.
    virtual TrailerControlSeam* TrailerControl() = 0;
};

// What the game manager needs of the truck roster.
class VehicleManagerSeam : public WorldInstance<VehicleManagerSeam> {
public:
    virtual ~VehicleManagerSeam() = default;
    virtual bool LinkingUnlinkingDisabled() const = 0;
    virtual void SetLinkingUnlinkingDisabled(bool disabled) = 0;
    virtual std::vector<VehicleSeam*> Vehicles() = 0;
    // The active truck's roster entry; nothing when there is no active truck or no entry for it.
    virtual VehicleSeam* GetActiveVehicle() = 0;
    virtual void HideAllVehicles() = 0;
    virtual void SpawnVehicle(VehicleSeam& vehicle, const glm::vec3& position, const glm::quat& rotation) = 0;
    virtual void SaveDriveDistance() = 0;
    virtual void FlipVehicle() = 0;
    virtual void ToggleSpecialAction() = 0;
    virtual void UnlinkTrailer() = 0;
    // Nothing for the vehicle means the active one.
    virtual Routine ResetTrailer(bool playerCalled, VehicleSeam* vehicle) = 0;
    virtual void RespawnTrailerItems(VehicleSeam* vehicle) = 0;
    virtual void DestroyJoint(VehicleSeam& vehicle) = 0;
    virtual double TotalDriveDistanceSession() const = 0;  // miles
    virtual double TotalDriveDistance() const = 0;         // miles
};

}  // namespace hv::core
