/*
 * Looks after a truck's pose and condition outside normal driving: reset, repair, flipping, touch
 * nudges and wrapping at the map's edge. Awake caches the sibling components and the spawn pose,
 * and Start and later resets return the truck to that pose. Each frame Update applies the nudge
 * and then checks for a wrap, with timeSinceSeamlessCall spacing out the requests.
 */
#include "driving/vehicle_handler.h"

#include <cmath>

#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/water_collision_handler.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/tyre_effects.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_damage.h"

namespace hv::driving {

// The spawn pose is read here, so the truck has to be in place before Awake runs. Components that
// are not found stay null, and the methods below test for that.
void VehicleHandler::Awake() {
    GameObject& go = gameObject();
    body_ = go.GetComponent<RigidBody>();
    selfVehicleController = go.GetComponent<VehicleController>();
    selfVehicleDamage = go.GetComponent<VehicleDamage>();
    selfWaterCollisionHandler = go.GetComponent<WaterCollisionHandler>();
    selfVehicleAudio = go.GetComponent<VehicleAudio>();
    selfVehicleTireEffects = go.GetComponent<TyreEffects>();
    allChildBoxColliders.clear();
    go.GetComponentsInChildren<BoxCollider>(allChildBoxColliders, true);
    spawnPosition = transform().position();
    spawnRotation = transform().rotation();
}

void VehicleHandler::Start() {
    ResetVehicle();
}

float VehicleHandler::GetSpeed() const {
    return selfVehicleController ? selfVehicleController->speed() : 0.0f;
}

// Clears both velocities so the truck does not carry its motion to the spawn point. The repair
// runs even without a body.
void VehicleHandler::ResetVehicle() {
    if (body_ != nullptr) {
        body_->SetVelocity(glm::vec3(0.0f));
        body_->SetAngularVelocity(glm::vec3(0.0f));
        transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    }
    RepairVehicle();
}

void VehicleHandler::RepairVehicle() {
    if (!selfVehicleDamage) return;
    // Only a truck that had dents to put right sounds the repair; the quiet resets at level start do not.
    const bool damaged = selfVehicleDamage->damage() > 0.0f;
    selfVehicleDamage->Repair();
    if (damaged && selfVehicleAudio) selfVehicleAudio->PlayRepair();
}

void VehicleHandler::FlipVehicle() {
    if (body_ != nullptr) {
        body_->SetVelocity(glm::vec3(0.0f));
        body_->SetAngularVelocity(glm::vec3(0.0f));
    }
    // Only the heading survives; pitch and roll become zero and the position is left alone.
    const float yaw = GetFixedDegrees(transform().eulerAngles().y);
    transform().SetRotation(Transform::EulerToQuat({0.0f, yaw, 0.0f}));
}

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, -190 becomes
// 170, and 3700 is cut to 100 by fmod. Infinite or NaN input gives 0.
float VehicleHandler::GetFixedDegrees(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    // fmod first so a huge angle cannot spin the loops below for ever.
    if (std::fabs(angle) > 3600.0f) angle = std::fmod(angle, 360.0f);
    while (angle < 0.0f) angle += 360.0f;
    while (angle > 360.0f) angle -= 360.0f;
    return angle > 180.0f ? angle - 360.0f : angle;
}

float VehicleHandler::GetRollDegrees() const {
    return body_ ? GetFixedDegrees(transform().eulerAngles().z) : 0.0f;
}

float VehicleHandler::GetPitchDegrees() const {
    return body_ ? GetFixedDegrees(transform().eulerAngles().x) : 0.0f;
}

// Gives one world-aligned box per collider, as centre and half-extents. All eight corners are
// transformed because a turned box needs more room: half-extents of 1 turned 45 degrees about y
// grow to about 1.41 in x and z.
std::vector<core::Bounds> VehicleHandler::AllChildBoxBounds() const {
    std::vector<core::Bounds> out;
    out.reserve(allChildBoxColliders.size());
    for (const BoxCollider* box : allChildBoxColliders) {
        if (box == nullptr) continue;
        const Transform& t = box->transform();
        const glm::vec3 half = box->size() * 0.5f;
        // Starting from opposite infinities lets the first corner set both limits.
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the signs, so i = 5 is the corner at +x, -y, +z.
            const glm::vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                   (i & 4) ? half.z : -half.z};
            const glm::vec3 p = t.TransformPoint(box->center() + corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        out.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
    }
    return out;
}

void VehicleHandler::Update() {
    TouchNudge();
    WorldWrap(time().deltaTime);
}

// Adds or takes one forward vector of velocity per frame while a touch axis is pushed past the
// threshold, and only below the speed limit, so it helps a slow truck move and then stops acting.
// It is off while linking is disabled.
void VehicleHandler::TouchNudge() {
    const core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    if (vehicles != nullptr && vehicles->LinkingUnlinkingDisabled()) return;
    const InputState* input = InputState::Instance();
    if (input == nullptr || body_ == nullptr) return;
    const float throttle = input->GetAxis("Vertical_TouchInput");
    const float lean = input->GetAxis("Lean_TouchInput");
    // Both tests on purpose: a push back and forth in one frame cancels out, as it always has.
    if ((throttle < -kNudgeAxisThreshold || lean < -kNudgeAxisThreshold) &&
        std::fabs(GetSpeed()) < kNudgeSpeedLimit)
        body_->SetVelocity(body_->velocity() - transform().forward());
    if ((throttle > kNudgeAxisThreshold || lean > kNudgeAxisThreshold) &&
        std::fabs(GetSpeed()) < kNudgeSpeedLimit)
        body_->SetVelocity(body_->velocity() + transform().forward());
}

// Shifts by a whole map width: with mapSize 1000, x = 510 gets -1000 and lands at -490. `shift` is
// written only when the result is true.
bool VehicleHandler::WrapShift(const glm::vec3& p, float mapSize, glm::vec3& shift) {
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(mapSize > 0.0f)) return false;
    const float half = mapSize * 0.5f;
    if (!(p.x >= half || p.z <= -half || p.x <= -half || p.z >= half)) return false;
    // Exactly on the edge asks for a wrap with no shift on that axis; the next request comes a second later.
    shift.x = p.x > half ? -mapSize : (p.x < -half ? mapSize : 0.0f);
    shift.y = 0.0f;
    shift.z = p.z > half ? -mapSize : (p.z < -half ? mapSize : 0.0f);
    return true;
}

void VehicleHandler::WorldWrap(float dt) {
    core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr || game->Flow().ActiveMapId() != wrappingMapId) return;
    // The timer restarts only after a request, so a truck that has been inside for longer than the
    // interval wraps as soon as it reaches the edge. The wait keeps one still beyond the edge from
    // asking again on the next frame.
    if (timeSinceSeamlessCall < kWrapRequestInterval) {
        timeSinceSeamlessCall += dt;
        return;
    }
    glm::vec3 shift(0.0f);
    if (!WrapShift(transform().position(), mapSize, shift)) return;
    StartRoutine(game->SeamlessTeleport(shift));
    timeSinceSeamlessCall = 0.0f;
}

// The timer decides when the next wrap may happen, so two runs that differ in it can diverge
// later.
void VehicleHandler::HashState(StateHash& hash) const {
    hash.Add(timeSinceSeamlessCall);
}

}  // namespace hv::driving
