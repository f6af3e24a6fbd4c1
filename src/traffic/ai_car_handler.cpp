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
    Manager = manager;
    VehicleID = vehicleId;
    SelfRigidbody = body;
    HazardLights_Enabled = hazardLightsOn;
    HazardLights_Disabled = hazardLightsOff;
    if (HazardLights_Disabled) HLOrigPos = HazardLights_Disabled->localPosition();
    LastImpactTime = 0.0;
    if (SelfSnow && manager && manager->RandomValue() > 0.75f) SelfSnow->SetActive(false);
}

void AICarHandler::ShowLit(bool lit) {
    if (HazardLights_Enabled) HazardLights_Enabled->SetLocalPosition(lit ? HLOrigPos : HLMovedPos);
    if (HazardLights_Disabled) HazardLights_Disabled->SetLocalPosition(lit ? HLMovedPos : HLOrigPos);
}

void AICarHandler::SetHazardLights(bool enable) {
    IsHazardLightsEnabled = enable;
    ShowLit(enable);
}

void AICarHandler::UpdateHazardLights(float deltaTime) {
    if (IsHazardLightsEnabled) {
        TimeSinceHLChange += deltaTime;
        if (TimeSinceHLChange < 0.5f) return;
        TimeSinceHLChange = 0.0f;
        IsHLEnabled = !IsHLEnabled;
        ShowLit(IsHLEnabled);
    } else if (IsHLEnabled) {
        IsHLEnabled = false;
        ShowLit(false);
    }
}

void AICarHandler::OnCollisionEnter(const Collision& collision) {
    TrafficLaneManager* manager = Manager;
    if (manager == nullptr || VehicleID < 0) return;
    const int layer = collision.otherLayer;
    if (manager->IsCarOnRoad(VehicleID) && manager->CarsStopWhenHit) {
        manager->TakeCarOffRoad(VehicleID);
        if (MaskHas(manager->PlayerLayer, layer)) {
            const GameObject* tagged =
                collision.otherCollider ? &collision.otherCollider->gameObject() : collision.other;
            if (tagged && tagged->CompareTag("Player"))
                manager->RestoreLastPlayerVelocities();
            else
                manager->RestoreLastPlayerTrailerVelocities();
        } else if (MaskHas(manager->DynamicAILayer, layer) && SelfRigidbody) {
            SelfRigidbody->SetMass(1000.0f);
        }
        // Knocked off the road it falls under physics near the player: drawn between steps, it glides.
        if (SelfRigidbody) SelfRigidbody->SetInterpolation(Interpolation::Interpolate);
        return;
    }
    const LayerMask hitters = manager->AILayer | manager->PlayerLayer | manager->DynamicAILayer;
    if (!MaskHas(hitters, layer)) return;
    const double now = manager->LevelTime();
    if (now - LastImpactTime < kImpactEffectGap) return;
    const float speed = glm::length(collision.relativeVelocity);
    const glm::vec3* at = collision.contacts.empty() ? nullptr : &collision.contacts.front().point;
    if (speed >= kSparkSpeed && at) manager->ActivateSparkAt(*at);
    if (speed < kBigHitSpeed)
        manager->PlayHitSound(manager->SmallHitSound, std::clamp(speed / 15.0f, 0.3f, 1.0f), at);
    else
        manager->PlayHitSound(manager->HitSound, std::clamp(speed / 40.0f, 0.3f, 2.0f), at);
    LastImpactTime = now;
}

}  // namespace hv
