#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game/bounds.h"
#include "engine/core/component.h"

namespace hv {
class BoxCollider;
class RigidBody;
class TyreEffects;
class VehicleAudio;
class VehicleController;
class VehicleDamage;
}  // namespace hv

namespace hv::driving {

class WaterCollisionHandler;

// The truck's own behaviour beside the vehicle package's components: one place to read speed and
// attitude, reset, repair and flip the truck, the nudge off standstill for touch players, and the
// wrap-around at the edges of the first map.
class VehicleHandler : public Component {
public:
    static constexpr float kDefaultMapSize = 4496.0f;    // m, edge of the square first map
    static constexpr float kWrapRequestInterval = 1.0f;  // s between wrap requests
    static constexpr float kNudgeAxisThreshold = 0.1f;
    static constexpr float kNudgeSpeedLimit = 1.0f;  // m/s

    RigidBody* SelfRigidbody() const { return body_; }
    VehicleController* selfVehicleController = nullptr;
    VehicleDamage* selfVehicleDamage = nullptr;
    WaterCollisionHandler* selfWaterCollisionHandler = nullptr;
    VehicleAudio* selfVehicleAudio = nullptr;
    TyreEffects* selfVehicleTireEffects = nullptr;
    std::vector<BoxCollider*> allChildBoxColliders;
    glm::vec3 spawnPosition{0.0f};
    glm::quat spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mapSize = kDefaultMapSize;
    float timeSinceSeamlessCall = 0.0f;
    // The map that wraps around; every other map has hard edges.
    int wrappingMapId = 0;

    // Signed forward speed, m/s; 0 without a controller.
    float GetSpeed() const;
    void ResetVehicle();
    void RepairVehicle();
    // Upright with the heading kept, velocities zeroed, position unchanged.
    void FlipVehicle();
    // Brings an angle into (-180, 180]; angles far outside one turn are folded first.
    static float GetFixedDegrees(float angle);
    float GetRollDegrees() const;
    float GetPitchDegrees() const;
    // World-space boxes of every box collider under the truck.
    std::vector<core::Bounds> AllChildBoxBounds() const;

    // The shift a truck at `position` gets on a wrapping map of `mapSize`; nothing when it is inside.
    static bool WrapShift(const glm::vec3& position, float mapSize, glm::vec3& shift);

    void Awake() override;
    void Start() override;
    void Update() override;
    void HashState(StateHash& hash) const override;

private:
    void TouchNudge();
    void WorldWrap(float dt);

    RigidBody* body_ = nullptr;
};

}  // namespace hv::driving
