/*
 * Handles a vehicle's contact with water through trigger events. Entering caps the speed and
 * raises the splash; while contact lasts, Update applies drag and fills the hydro lock until the
 * game is told the car is destroyed. Leaving the water or disabling the component clears
 * everything through the same reset.
 */
#include "driving/water_collision_handler.h"

#include <glm/glm.hpp>

#include "core/game/game_manager.h"
#include "core/seams/sound_manager_seam.h"
#include "driving/ingame_screen.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

namespace {
bool IsWater(const TriggerContact& contact) {
    return contact.other != nullptr && contact.other->CompareTag("Water");
}
}  // namespace

void WaterCollisionHandler::Awake() {
    selfRigidbody = gameObject().GetComponent<RigidBody>();
}

void WaterCollisionHandler::VehicleResetWaterState() {
    isTouchingWater = false;
    hasScriptTriggered = false;
    engineHydroLockPercent = 0.0f;
    // Zero counts as the dry value of both drags; earlier values are not remembered.
    if (selfRigidbody) {
        selfRigidbody->SetDrag(0.0f);
        selfRigidbody->SetAngularDrag(0.0f);
    }
}

void WaterCollisionHandler::OnTriggerEnter(const TriggerContact& contact) {
    if (!IsWater(contact)) return;
    isTouchingWater = true;
    if (selfRigidbody) {
        const glm::vec3 v = selfRigidbody->velocity();
        const float speed = glm::length(v);
        // Scaling keeps the direction: at 20 m/s the factor is 5 / 20 = 0.25. The test also keeps
        // a zero speed out of the division.
        if (speed > kEntrySpeedLimit) selfRigidbody->SetVelocity(v * (kEntrySpeedLimit / speed));
    }
    if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::WaterSplash, 1.0f, 1.0f, false);
    onWaterSplash.Raise();
}

void WaterCollisionHandler::OnTriggerExit(const TriggerContact& contact) {
    if (IsWater(contact)) VehicleResetWaterState();
}

void WaterCollisionHandler::OnDisable() {
    VehicleResetWaterState();
}

void WaterCollisionHandler::Update() {
    // Off the ingame screen the lock neither fills nor drains, and after destruction nothing more
    // happens until a reset clears the flag.
    if (hasScriptTriggered || !isTouchingWater || !IsIngameScreenShown()) return;
    if (selfRigidbody) {
        selfRigidbody->SetDrag(kWaterDrag);
        selfRigidbody->SetAngularDrag(kWaterAngularDrag);
    }
    engineHydroLockPercent += kHydroLockPerSecond * time().deltaTime;
    if (engineHydroLockPercent >= 1.0f) {
        // Set before the call, so a reset made during CarDestroyed is not overwritten afterwards.
        hasScriptTriggered = true;
        if (core::GameManager* game = core::GameManager::Instance()) game->CarDestroyed();
    }
}

void WaterCollisionHandler::HashState(StateHash& hash) const {
    hash.Add(isTouchingWater);
    hash.Add(hasScriptTriggered);
    hash.Add(engineHydroLockPercent);
}

}  // namespace hv::driving
