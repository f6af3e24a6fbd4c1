/*
 * Answers the autopilots' questions about the rig and nearby traffic straight from the game's
 * managers and the physics world. Truck() is the root: the truck's transform, its speed and
 * CarsNear depend on it, so without an active vehicle they give null, 0 and false. Nothing is
 * cached here, so each call reads the state of that moment.
 */
#include "app/autopilot/rig_state.h"

#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace hv::app {
LayerMask TrafficLayers() {
    LayerMask traffic = 0;
    // A layer name that is not found gives a negative index and adds no bit; the mask is 0 when
    // neither exists.
    for (const char* layer : {"AIVehicles", "DynamicAIVehicles"})
        if (const int l = LayerNames::Find(layer); l >= 0) traffic |= LayerBit(l);
    return traffic;
}

int Cash() {
    const core::CurrencyManagerScreensSeam* cash = core::CurrencyManagerScreensSeam::Instance();
    return cash != nullptr ? cash->Currency() : 0;
}

core::VehicleSeam* Truck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    return roster != nullptr ? roster->GetActiveVehicle() : nullptr;
}

Transform* TruckTransform() {
    core::VehicleSeam* truck = Truck();
    return truck != nullptr ? truck->VehicleTransform() : nullptr;
}

float TruckSpeed() {
    core::VehicleSeam* truck = Truck();
    Transform* at = truck != nullptr ? truck->VehicleTransform() : nullptr;
    core::RigidBodySeam* body = truck != nullptr ? truck->Body() : nullptr;
    if (at == nullptr || body == nullptr) return 0.0f;
    // Sideways motion drops out: velocity (3, 0, -4) with the nose along +Z gives -4, so reversing
    // is negative.
    return glm::dot(body->velocity(), at->forward());
}

const driving::TrailerData* CoupledTrailer() {
    driving::TrailersManager* trailers = driving::TrailersManager::Instance();
    // The first active record with a controller wins; the returned pointer does not own it.
    if (trailers != nullptr)
        for (const auto& record : trailers->trailers)
            if (record != nullptr && record->isActive && record->controllerComp != nullptr)
                return record.get();
    return nullptr;
}

bool CarsNear(const glm::vec3& at, float radius) {
    Transform* t = TruckTransform();
    PhysicsWorld* physics = t != nullptr ? PhysicsWorld::Of(t->gameObject().world()) : nullptr;
    const LayerMask traffic = TrafficLayers();
    // An empty mask means there are no traffic layers to search, so the query is skipped.
    return physics != nullptr && traffic != 0 &&
           !physics->OverlapSphere(at + glm::vec3(0.0f, 1.0f, 0.0f), radius, traffic).empty();
}

glm::vec3 Flat3(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    // The threshold avoids dividing by almost nothing; (3, 5, 4) becomes (0.6, 0, 0.8).
    return length > 1e-4f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace hv::app
