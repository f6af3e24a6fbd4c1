#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/seams/vehicle_manager_seam.h"
#include "driving/trailers/trailer_body_seam.h"
#include "engine/core/component.h"

namespace hv {
class AudioSource;
class BoxCollider;
class RigidBody;
class TrailerWheels;
class VehicleController;
}  // namespace hv

namespace hv::driving {

class RandomItemSpawner;
struct TrailerData;

// One complete cargo layout.
struct ItemSpawnerGroups {
    std::vector<RandomItemSpawner*> randomItemSpawners;
};

// A trailer's own behaviour: its cargo, its loader, what it does to the truck's power, and what happens
// to it when it breaks off.
class TrailerController : public Component, public core::TrailerControlSeam {
public:
    static constexpr float kBrokenForceDivisor = 1.15f;
    static constexpr float kBrokenSpeedDivisor = 1.55f;

    TrailerWheels* wheels = nullptr;
    std::vector<BoxCollider*> boxColliders;  // every box of the trailer, for the drop-off test
    bool wantSpecialOpen = false;
    float specialProgress = 0.0f;  // 0 lowered .. 1 raised
    std::vector<Transform*> specialParts;
    float loaderLoweredAngle = -90.0f;  // degrees about the part's x axis
    float loaderRaisedAngle = 12.0f;
    std::vector<ItemSpawnerGroups> regularItemSpawnerGroups;
    std::vector<ItemSpawnerGroups> specialItemSpawnerGroups;
    float specialActionSpeed = 0.5f;  // progress per second
    float originalMass = 0.0f, originalDrag = 0.0f, originalAngularDrag = 0.0f;
    bool isHydraulicPlaying = false;
    AudioSource* hydraulicSound = nullptr;
    AudioSource* trailerSnapSound = nullptr;
    AudioSource* trailerRepairSound = nullptr;
    Transform* customCenterOfMass = nullptr;
    VehicleController* connectedVehicleController = nullptr;  // the truck it was last coupled to
    float initialVehicleForce = 0.0f;     // N, the truck's drive force while pulling this trailer
    float initialVehicleMaxSpeed = 0.0f;  // km/h, the truck's top speed while pulling it
    bool isSpecialActionPossible = false;
    float maxDriveForce = 8000.0f;
    float maxSpeedForward = 80.0f;
    glm::vec3 lastVelocity{0.0f}, lastAngularVelocity{0.0f};
    bool isTrailerBroken = false;
    // Set at the first link and never cleared: a trailer once coupled is not highlighted again.
    bool hasBeenCoupled = false;
    // The deck area cargo rides in, local to the trailer's root; an item outside it has fallen off.
    glm::vec3 cargoAreaCentre{0.0f};
    glm::vec3 cargoAreaSize{0.0f};
    std::shared_ptr<TrailerData> record;

    RigidBody* Body() const { return body_; }

    // Flips the loader wish; returns the special-action button's new icon.
    std::string ToggleSpecialAction();
    // Back to its own mass and drag, the truck back to the power this trailer allows, not broken.
    void ResetTrailer(bool playerCalled);
    void OnTrailerBreak(float breakForce);
    void RestoreLastVelocities();

    void SpawnRegularTrailerItems();
    void SpawnRegularTrailerItems(int spawnerIndex);
    void SpawnSpecialTrailerItems(int spawnerIndex);
    void SpawnItem(RandomItemSpawner& spawner, const glm::vec3& velocity, const glm::vec3& angularVelocity);
    void ClearTrailer();
    void CleanupTrailerItems();
    // Loaded items still on the deck: not destroyed, not smashed, inside the cargo area.
    int CountItemsOnTrailer() const;

    // core::TrailerControlSeam
    bool IsTrailerBroken() const override { return isTrailerBroken; }
    core::RigidBodySeam* SelfRigidbody() override { return &bodySeam_; }
    std::vector<core::Bounds> AllColliders() const override;
    bool CentreLine(glm::vec3& nose, glm::vec3& tail) const override;
    void MoveBy(const glm::vec3& shift) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    // A knock from traffic on the trailer renews the coupling's protection, as one on the truck does.
    void OnCollisionEnter(const Collision& c) override;

private:
    void SpawnGroup(const ItemSpawnerGroups& group);
    void UpdateLoaderParts();

    RigidBody* body_ = nullptr;
    TrailerBodySeam bodySeam_{body_};
};

}  // namespace hv::driving
