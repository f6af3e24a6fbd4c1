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
    SelfRigidbody = gameObject().GetComponent<RigidBody>();
}

void WaterCollisionHandler::VehicleResetWaterState() {
    IsTouchingWater = false;
    HasScriptTriggered = false;
    EngineHydroLockPercent = 0.0f;
    if (SelfRigidbody) {
        SelfRigidbody->SetDrag(0.0f);
        SelfRigidbody->SetAngularDrag(0.0f);
    }
}

void WaterCollisionHandler::OnTriggerEnter(const TriggerContact& contact) {
    if (!IsWater(contact)) return;
    IsTouchingWater = true;
    if (SelfRigidbody) {
        const glm::vec3 v = SelfRigidbody->velocity();
        const float speed = glm::length(v);
        if (speed > kEntrySpeedLimit) SelfRigidbody->SetVelocity(v * (kEntrySpeedLimit / speed));
    }
    if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::WaterSplash, 1.0f, 1.0f, false);
    OnWaterSplash.Raise();
}

void WaterCollisionHandler::OnTriggerExit(const TriggerContact& contact) {
    if (IsWater(contact)) VehicleResetWaterState();
}

void WaterCollisionHandler::OnDisable() {
    VehicleResetWaterState();
}

void WaterCollisionHandler::Update() {
    if (HasScriptTriggered || !IsTouchingWater || !IsIngameScreenShown()) return;
    if (SelfRigidbody) {
        SelfRigidbody->SetDrag(kWaterDrag);
        SelfRigidbody->SetAngularDrag(kWaterAngularDrag);
    }
    EngineHydroLockPercent += kHydroLockPerSecond * time().deltaTime;
    if (EngineHydroLockPercent >= 1.0f) {
        HasScriptTriggered = true;
        if (core::GameManager* game = core::GameManager::Instance()) game->CarDestroyed();
    }
}

void WaterCollisionHandler::HashState(StateHash& hash) const {
    hash.Add(IsTouchingWater);
    hash.Add(HasScriptTriggered);
    hash.Add(EngineHydroLockPercent);
}

}  // namespace hv::driving
