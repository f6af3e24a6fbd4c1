/*
 * Decides what a contact does to a traffic car and shows or hides its hazard lights. Setup has to
 * run first, since OnCollisionEnter ignores contacts while there is no manager or the id is
 * negative. A contact takes one of two paths: a car still on the road is handed to the manager to
 * be taken off it, while other contacts may give sparks and a sound. The light methods share
 * ShowLit, which swaps the places of two light objects.
 */
#include "traffic/ai_car_handler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {
constexpr double kImpactEffectGap = 0.1;  // s; one set of sparks and sound per knock
constexpr float kSparkSpeed = 10.0f;      // m/s of relative speed
constexpr float kBigHitSpeed = 30.0f;
}  // namespace

void AICarHandler::Setup(TrafficLaneManager* manager, int vehicleId, RigidBody* body,
                         Transform* hazardLightsOff, Transform* hazardLightsOn) {
    this->manager = manager;
    this->vehicleId = vehicleId;
    selfRigidbody = body;
    hazardLightsEnabled = hazardLightsOn;
    hazardLightsDisabled = hazardLightsOff;
    // The shown place is read from the unlit object alone and used for both, so the lit object
    // must belong at the same local position.
    if (hazardLightsDisabled) hlOrigPos = hazardLightsDisabled->localPosition();
    lastImpactTime = 0.0;
    if (selfSnow && manager && manager->RandomValue() > 0.75f) selfSnow->SetActive(false);
}

// The lamp not wanted is moved far below the ground instead of being switched off, so both objects
// stay active.
void AICarHandler::ShowLit(bool lit) {
    if (hazardLightsEnabled) hazardLightsEnabled->SetLocalPosition(lit ? hlOrigPos : hlMovedPos);
    if (hazardLightsDisabled) hazardLightsDisabled->SetLocalPosition(lit ? hlMovedPos : hlOrigPos);
}

void AICarHandler::SetHazardLights(bool enable) {
    isHazardLightsEnabled = enable;
    ShowLit(enable);
}

void AICarHandler::UpdateHazardLights(float deltaTime) {
    if (isHazardLightsEnabled) {
        timeSinceHlChange += deltaTime;
        if (timeSinceHlChange < 0.5f) return;
        // Starting again from zero drops the excess time: a frame of 1.2 s flips the lights once,
        // not twice.
        timeSinceHlChange = 0.0f;
        isHlEnabled = !isHlEnabled;
        ShowLit(isHlEnabled);
    } else if (isHlEnabled) {
        isHlEnabled = false;
        ShowLit(false);
    }
}

void AICarHandler::OnCollisionEnter(const Collision& collision) {
    TrafficLaneManager* manager = this->manager;
    if (manager == nullptr || vehicleId < 0) return;
    const int layer = collision.otherLayer;
    if (manager->IsCarOnRoad(vehicleId) && manager->carsStopWhenHit) {
        manager->TakeCarOffRoad(vehicleId);
        if (MaskHas(manager->playerLayer, layer)) {
            // The collider's own object is asked first because its tag may differ from that of the
            // object reported as the other party.
            const GameObject* tagged =
                collision.otherCollider ? &collision.otherCollider->gameObject() : collision.other;
            if (tagged && tagged->CompareTag("Player"))
                manager->RestoreLastPlayerVelocities();
            else
                manager->RestoreLastPlayerTrailerVelocities();
        } else if (MaskHas(manager->dynamicAiLayer, layer) && selfRigidbody) {
            selfRigidbody->SetMass(1000.0f);
        }
        // Knocked off the road it falls under physics near the player: drawn between steps, it glides.
        if (selfRigidbody) selfRigidbody->SetInterpolation(Interpolation::Interpolate);
        return;
    }
    const LayerMask hitters = manager->aiLayer | manager->playerLayer | manager->dynamicAiLayer;
    if (!MaskHas(hitters, layer)) return;
    const double now = manager->LevelTime();
    // Weak contacts also set lastImpactTime below, so a soft touch mutes a harder one that follows
    // within the gap.
    if (now - lastImpactTime < kImpactEffectGap) return;
    const float speed = glm::length(collision.relativeVelocity);
    const glm::vec3* at = collision.contacts.empty() ? nullptr : &collision.contacts.front().point;
    if (speed >= kSparkSpeed && at) manager->ActivateSparkAt(*at);
    // At 12 m/s the small sound plays at 0.8, at 36 m/s the big one at 0.9; the lower clamp keeps
    // slow touches at 0.3.
    if (speed < kBigHitSpeed)
        manager->PlayHitSound(manager->smallHitSound, std::clamp(speed / 15.0f, 0.3f, 1.0f), at);
    else
        manager->PlayHitSound(manager->hitSound, std::clamp(speed / 40.0f, 0.3f, 2.0f), at);
    lastImpactTime = now;
}

}  // namespace hv
