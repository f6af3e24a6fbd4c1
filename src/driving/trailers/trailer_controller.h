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
    std::vector<RandomItemSpawner*> RandomItemSpawners;
};

// A trailer's own behaviour: its cargo, its loader, what it does to the truck's power, and what happens
// to it when it breaks off.
class TrailerController : public Component, public core::TrailerControlSeam {
public:
    static constexpr float kBrokenForceDivisor = 1.15f;
    static constexpr float kBrokenSpeedDivisor = 1.55f;

    TrailerWheels* Wheels = nullptr;
    std::vector<BoxCollider*> BoxColliders;  // every box of the trailer, for the drop-off test
    bool WantSpecialOpen = false;
    float SpecialProgress = 0.0f;  // 0 lowered .. 1 raised
    std::vector<Transform*> SpecialParts;
    float LoaderLoweredAngle = -90.0f;  // degrees about the part's x axis
    float LoaderRaisedAngle = 12.0f;
    std::vector<ItemSpawnerGroups> RegularItemSpawnerGroups;
    std::vector<ItemSpawnerGroups> SpecialItemSpawnerGroups;
    float SpecialActionSpeed = 0.5f;  // progress per second
    float OriginalMass = 0.0f, OriginalDrag = 0.0f, OriginalAngularDrag = 0.0f;
    bool IsHydraulicPlaying = false;
    AudioSource* HydraulicSound = nullptr;
    AudioSource* TrailerSnapSound = nullptr;
    AudioSource* TrailerRepairSound = nullptr;
    Transform* CustomCenterOfMass = nullptr;
    VehicleController* ConnectedVehicleController = nullptr;  // the truck it was last coupled to
    float InitialVehicleForce = 0.0f;     // N, the truck's drive force while pulling this trailer
    float InitialVehicleMaxSpeed = 0.0f;  // km/h, the truck's top speed while pulling it
    bool SpecialActionPossible = false;
    float maxDriveForce = 8000.0f;
    float maxSpeedForward = 80.0f;
    glm::vec3 LastVelocity{0.0f}, LastAngularVelocity{0.0f};
    bool IsTrailerBrokenFlag = false;
    // Set at the first link and never cleared: a trailer once coupled is not highlighted again.
    bool HasBeenCoupled = false;
    // The deck area cargo rides in, local to the trailer's root; an item outside it has fallen off.
    glm::vec3 CargoAreaCentre{0.0f};
    glm::vec3 CargoAreaSize{0.0f};
    std::shared_ptr<TrailerData> Record;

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
    bool IsTrailerBroken() const override { return IsTrailerBrokenFlag; }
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
