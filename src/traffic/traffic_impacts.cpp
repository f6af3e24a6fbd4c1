// What happens to the traffic when something hits it: cars leave the lane logic, the truck keeps its
// motion, sparks and hit sounds.
#include "core/seams/vehicle_manager_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {
constexpr int kSparkPoolSize = 5;
}

bool TrafficLaneManager::IsCarOnRoad(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < cars_.size() && cars_.isOnRoad[id] != 0;
}

void TrafficLaneManager::TakeCarOffRoad(int id) {
    if (!IsCarOnRoad(id)) return;
    cars_.isOnRoad[id] = 0;
    cars_.waited[id] = 0.0f;  // from now on: how long it has lain still
    CarData& car = carObjects_[id];
    if (car.carHandler) car.carHandler->SetHazardLights(true);
    if (car.vehicleRigidbody) {
        car.vehicleRigidbody->SetIsKinematic(false);
        car.vehicleRigidbody->SetUseGravity(true);
    }
    // On-road cars sit on a layer that ignores the road; a knocked car must land on it.
    if (car.vehicleObj) car.vehicleObj->SetLayer(dynamicAiLayerIndex);
}

void TrafficLaneManager::RefreshWrecks() {
    wrecks_.Clear();
    for (std::size_t id = 0; id < carObjects_.size(); ++id) {
        if (cars_.isOnRoad[id]) continue;
        const CarData& car = carObjects_[id];
        if (!car.vehicleObj || !car.vehicleObj->activeInHierarchy()) continue;
        for (Collider* c : car.colliders)
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                wrecks_.Add(FootprintBox::Of(*box));
                break;
            }
    }
}

void TrafficLaneManager::RestoreLastPlayerVelocities() {
    if (!playerBody_) return;
    playerBody_->SetVelocity(lastPlayerVelocity_);
    playerBody_->SetAngularVelocity(lastPlayerAngularVelocity_);
}

void TrafficLaneManager::RestoreLastPlayerTrailerVelocities() {
    if (!hasLastTrailer_) return;
    core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* active = vehicles ? vehicles->GetActiveVehicle() : nullptr;
    core::TrailerControlSeam* trailer = active ? active->TrailerControl() : nullptr;
    core::RigidBodySeam* body = trailer ? trailer->SelfRigidbody() : nullptr;
    if (!body) return;
    body->SetVelocity(lastTrailerVelocity_);
    body->SetAngularVelocity(lastTrailerAngularVelocity_);
}

void TrafficLaneManager::CreateSparkPool() {
    for (int i = 0; i < kSparkPoolSize; ++i) sparkPool_.emplace_back(&BuildSpark(world()));
}

void TrafficLaneManager::ActivateSparkAt(const glm::vec3& position) {
    if (sparkPool_.empty()) return;
    if (sparkId_ < 0 || sparkId_ >= static_cast<int>(sparkPool_.size())) sparkId_ = 0;
    SparkData& spark = sparkPool_[sparkId_];
    if (spark.obj) spark.obj->transform().SetPosition(position);
    if (spark.particle) spark.particle->Play();
    sparkId_ = (sparkId_ + 1) % static_cast<int>(sparkPool_.size());
}

void TrafficLaneManager::PlayHitSound(AudioClipId clip, float volumeScale, const glm::vec3* at) {
    lastHitVolumeScale_ = volumeScale;
    if (!hitSource) return;
    hitSource->SetClip(clip);
    // The source's volume stops at 1; a scale above that (the hardest knocks) plays at full volume.
    hitSource->SetVolume(volumeScale);
    hitSource->SetPitch(Rng().Range(0.9f, 1.1f));
    if (at) hitSource->transform().SetPosition(*at);
    hitSource->Play();
}

}  // namespace hv
