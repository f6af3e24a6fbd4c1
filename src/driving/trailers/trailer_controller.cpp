/*
 * Loads and clears a trailer's cargo, records its velocities each physics step, handles its
 * breaking off and moves its loader parts. Awake saves the mass, drags and pulling limits that
 * ResetTrailer and OnTrailerBreak work from, so these must be set before it runs. Cargo is listed
 * twice, in the spawners and in the trailer's record; spawning adds to both and clearing empties
 * both. isTrailerBroken, set by a break and cleared by ResetTrailer, suspends velocity recording
 * and collision handling in between.
 */
#include "driving/trailers/trailer_controller.h"

#include <algorithm>
#include <limits>

#include "core/game/game_manager.h"
#include "core/game/input_words.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/random_item_spawner.h"
#include "driving/trailers/trailer_events.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/yard/trailer_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {

namespace {

// Takes the box's eight corners to world space, the bits of i choosing the sign on each axis (i =
// 5 gives +x, -y, +z), and returns the centre and half size of the upright box around them. A
// turned box gets bounds larger than itself: a 2 m square yawed by 45 degrees spans about 2.83 m
// in x and z.
core::Bounds WorldBounds(const BoxCollider& box) {
    const glm::mat4 m = box.transform().localToWorldMatrix();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const glm::vec3 half = box.size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = box.center() + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                          i & 4 ? half.z : -half.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

void TrailerController::Awake() {
    body_ = gameObject().GetComponent<RigidBody>();
    if (body_ != nullptr) {
        originalMass = body_->mass();
        originalDrag = body_->drag();
        originalAngularDrag = body_->angularDrag();
    }
    initialVehicleForce = maxDriveForce;
    initialVehicleMaxSpeed = maxSpeedForward;
}

void TrailerController::OnEnable() {
    if (wheels == nullptr || wheels->wheels().empty()) {
        log::Warn("No trailer wheels have been defined!");
        SetEnabled(false);
        return;
    }
    // The marker's local position is used as it stands, so it has to sit directly under the body's
    // object to mean the right point.
    if (customCenterOfMass != nullptr && body_ != nullptr)
        body_->SetCenterOfMass(customCenterOfMass->localPosition());
}

// Switching the controller off destroys its cargo, so a trailer switched on again stays empty
// until something is spawned.
void TrailerController::OnDisable() {
    CleanupTrailerItems();
}

// Only the goal flips here; Update moves specialProgress towards it, so a second call halfway
// turns the loader round from where it is.
std::string TrailerController::ToggleSpecialAction() {
    wantSpecialOpen = !wantSpecialOpen;
    std::string sprite = wantSpecialOpen ? "UI-raise-loader" : "UI-lower-loader";
    TrailerEvents::onSpecialActionSpriteChanged.Raise(sprite);
    return sprite;
}

void TrailerController::ResetTrailer(bool playerCalled) {
    if (body_ != nullptr) {
        body_->SetMass(originalMass);
        body_->SetDrag(originalDrag);
        body_->SetAngularDrag(originalAngularDrag);
    }
    if (connectedVehicleController != nullptr) {
        connectedVehicleController->SetMaxDriveForce(initialVehicleForce);
        connectedVehicleController->SetMaxSpeedForward(initialVehicleMaxSpeed);
    }
    isTrailerBroken = false;
    if (playerCalled && trailerRepairSound != nullptr) trailerRepairSound->Play();
}

void TrailerController::OnCollisionEnter(const Collision& c) {
    if (isTrailerBroken || connectedVehicleController == nullptr) return;
    if (c.other != nullptr)
        log::Debug("trailers: {} hit {} at {:.1f} m/s", gameObject().name(), c.other->name(),
                   glm::length(c.relativeVelocity));
    if (!IsProtectedKnock(c)) return;
    // The truck may be coupled to a different trailer, so its handler protects the coupling only
    // if this controller is the linked one.
    if (auto* handler = connectedVehicleController->gameObject().GetComponent<TrailerHandler>())
        if (handler->LinkedController() == this)
            handler->MarkUnbreakableTrailer(TrailerHandler::kProtectedSteps);
}

// A force above zero means the coupling gave way; zero is an unlink, which runs the same steps but
// neither marks the record attachable nor cuts the truck's power.
void TrailerController::OnTrailerBreak(float breakForce) {
    if (breakForce > 0.0f)
        log::Info("trailers: {} broke off the truck ({:.0f} N)", gameObject().name(), breakForce);
    if (auto* missions = core::MissionsManagerScreensSeam::Instance()) missions->KillMissionSilently();
    if (record != nullptr) {
        record->isActive = false;
        // Broken off, it stays this truck's job: the link button couples it again and the delivery
        // carries on (an unlink already made it attachable).
        if (breakForce > 0.0f) record->isAttachable = true;
    }
    SetLayerRecursively(gameObject(), BrokenTrailerLayer(), true);
    isTrailerBroken = true;
    if (trailerSnapSound != nullptr) trailerSnapSound->Play();
    TrailerEvents::onTrailerButtonsChanged.Raise(false);

    core::GameManager* game = core::GameManager::Instance();
    if (game != nullptr && game->Pacing().NoteTrailerBroken()) {
        if (game->Flow().Roaming() == core::RoamingState::FreeRoam)
            if (auto* messages = core::IngameMessageManagerSeam::Instance())
                messages->ShowIngameMessage(
                    core::TouchOrKeys("Tap the repair button to re-attach the trailer!",
                                      "Press Q to re-attach the trailer!"),
                    5.0f, 1.0f, true, "UI-trailer-linked");
        game->SetIngameRepairTrailerButtonFlashState(true);
    }
    // Has to follow the message above, which asks whether the player was already roaming; set
    // earlier, that test would be true after every break.
    if (game != nullptr) game->Flow().SetRoaming(core::RoamingState::FreeRoam);

    // A break costs the truck power until the trailer is coupled again, always reckoned from this
    // trailer's pulling limits so repeated breaks never compound; an unlink asked for by the player
    // costs nothing (the truck gets its own power back from its handler).
    if (breakForce > 0.0f && connectedVehicleController != nullptr) {
        connectedVehicleController->SetMaxDriveForce(initialVehicleForce / kBrokenForceDivisor);
        connectedVehicleController->SetMaxSpeedForward(initialVehicleMaxSpeed / kBrokenSpeedDivisor);
    }
}

void TrailerController::RestoreLastVelocities() {
    if (body_ == nullptr) return;
    body_->SetVelocity(lastVelocity);
    body_->SetAngularVelocity(lastAngularVelocity);
}

// Recording stops at a break, so RestoreLastVelocities can still give back the motion from the
// last step before it.
void TrailerController::FixedUpdate() {
    if (isTrailerBroken || body_ == nullptr) return;
    lastVelocity = body_->velocity();
    lastAngularVelocity = body_->angularVelocity();
}

void TrailerController::Update() {
    const float dt = time().deltaTime;
    const bool moving =
        (wantSpecialOpen && specialProgress < 1.0f) || (!wantSpecialOpen && specialProgress > 0.0f);
    if (moving) {
        // Speed is in full travels per second: at 0.5 the loader takes 2 s. The clamp lands
        // exactly on 0 or 1, so moving turns false on the next frame and the sound is stopped
        // then.
        specialProgress = wantSpecialOpen ? std::min(specialProgress + specialActionSpeed * dt, 1.0f)
                                          : std::max(specialProgress - specialActionSpeed * dt, 0.0f);
        if (hydraulicSound != nullptr) {
            // Started once per move; after that only the pitch is set, higher for opening than for
            // closing.
            if (!isHydraulicPlaying) hydraulicSound->Play();
            hydraulicSound->SetPitch(wantSpecialOpen ? 1.1f : 0.9f);
        }
        isHydraulicPlaying = true;
        UpdateLoaderParts();
    } else if (isHydraulicPlaying) {
        if (hydraulicSound != nullptr) hydraulicSound->Stop();
        isHydraulicPlaying = false;
    }
}

// Blends the two angles linearly: from 0 to 30 degrees, a progress of 0.25 gives 7.5. Each part's
// whole local rotation is replaced, so any other turn it had is lost.
void TrailerController::UpdateLoaderParts() {
    const float p = std::clamp(specialProgress, 0.0f, 1.0f);
    const float angle = loaderLoweredAngle + (loaderRaisedAngle - loaderLoweredAngle) * p;
    for (Transform* part : specialParts)
        if (part != nullptr) part->SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(1, 0, 0)));
}

// One group is one layout. Each spawner in it makes its own pick, so loading the same layout twice
// can give different items.
void TrailerController::SpawnGroup(const ItemSpawnerGroups& group) {
    for (RandomItemSpawner* spawner : group.randomItemSpawners)
        if (spawner != nullptr) SpawnItem(*spawner, glm::vec3(0.0f), glm::vec3(0.0f));
}

void TrailerController::SpawnRegularTrailerItems() {
    ClearTrailer();
    if (regularItemSpawnerGroups.empty()) return;
    const int count = static_cast<int>(regularItemSpawnerGroups.size());
    // The pick indexes the vector directly, so Range is relied on to stay below count.
    const int pick = Random::HasInstance() ? Random::Instance()->Range(0, count) : 0;
    SpawnGroup(regularItemSpawnerGroups[static_cast<std::size_t>(pick)]);
}

// The old load goes before the index is checked, so a bad index leaves the trailer empty, not with
// its former cargo.
void TrailerController::SpawnRegularTrailerItems(int spawnerIndex) {
    ClearTrailer();
    if (spawnerIndex < 0 || spawnerIndex >= static_cast<int>(regularItemSpawnerGroups.size())) {
        log::Error("trailers: {} has no cargo layout {}; it stays empty", gameObject().name(), spawnerIndex);
        return;
    }
    SpawnGroup(regularItemSpawnerGroups[static_cast<std::size_t>(spawnerIndex)]);
}

// ClearTrailer empties the regular groups too, so a special load replaces whatever was there.
void TrailerController::SpawnSpecialTrailerItems(int spawnerIndex) {
    ClearTrailer();
    if (spawnerIndex < 0 || spawnerIndex >= static_cast<int>(specialItemSpawnerGroups.size())) {
        log::Error("trailers: {} has no special cargo layout {}; it stays empty", gameObject().name(),
                   spawnerIndex);
        return;
    }
    SpawnGroup(specialItemSpawnerGroups[static_cast<std::size_t>(spawnerIndex)]);
}

void TrailerController::SpawnItem(RandomItemSpawner& spawner, const glm::vec3& velocity,
                                  const glm::vec3& angularVelocity) {
    GameObject* item = spawner.SpawnItems(velocity, angularVelocity);
    if (item == nullptr) return;
    // Without a record only the spawner knows the item, and CountItemsOnTrailer and MoveBy pass it
    // over.
    if (record != nullptr) {
        record->items.push_back(item);
        if (auto* rider = item->GetComponent<ParentOnEnter>()) {
            // Both lists let go of an item destroyed on the way.
            rider->onItemDestroyed = [&spawner, record = record](GameObject& gone) {
                // This callback replaces the one SpawnItems set, so it must do that one's erasing
                // as well. It holds the spawner by reference and the record by pointer, and both
                // must still exist when the item goes.
                std::erase(spawner.activeItems, &gone);
                std::erase(record->items, &gone);
            };
        }
    }
}

void TrailerController::ClearTrailer() {
    CleanupTrailerItems();
    if (record != nullptr) record->items.clear();
}

void TrailerController::CleanupTrailerItems() {
    // Both kinds of group are emptied, as nothing notes which one the present load came from.
    for (auto* groups : {&regularItemSpawnerGroups, &specialItemSpawnerGroups})
        for (const ItemSpawnerGroups& group : *groups)
            for (RandomItemSpawner* spawner : group.randomItemSpawners)
                if (spawner != nullptr && !spawner->isDestroyed()) spawner->CleanupItems();
    // Drops what the items' own callbacks have not erased, so the record names nothing from the
    // old load.
    if (record != nullptr) record->items.clear();
}

// Tests each item's origin, not its whole box, in the trailer's frame, so a turned or tilted
// trailer counts the same. With an area 3.2 m wide, an item 1.5 m off its centre line counts and
// one at 1.7 m does not. Smashed items are left out.
int TrailerController::CountItemsOnTrailer() const {
    if (record == nullptr) return 0;
    const glm::vec3 half = cargoAreaSize * 0.5f;
    int count = 0;
    for (const GameObject* item : record->items) {
        if (item == nullptr || item->isDestroyed()) continue;
        if (const auto* gib = item->GetComponent<GibHandler>(); gib != nullptr && gib->isSmashed) continue;
        const glm::vec3 local =
            transform().InverseTransformPoint(item->transform().position()) - cargoAreaCentre;
        if (glm::all(glm::lessThanEqual(glm::abs(local), half))) ++count;
    }
    return count;
}

// Worked out from the present transforms, so the result holds only until the trailer next moves.
std::vector<core::Bounds> TrailerController::AllColliders() const {
    std::vector<core::Bounds> out;
    for (const BoxCollider* box : boxColliders)
        if (box != nullptr && !box->isDestroyed()) out.push_back(WorldBounds(*box));
    return out;
}

void TrailerController::MoveBy(const glm::vec3& shift) {
    // The cargo items are bodies of their own, not children: each goes with the trailer, or a wrap
    // would leave the whole load behind at the far edge.
    transform().SetPosition(transform().position() + shift);
    if (record == nullptr) return;
    // The same world shift for all keeps each item's place relative to the deck.
    for (GameObject* item : record->items)
        if (item != nullptr && !item->isDestroyed())
            item->transform().SetPosition(item->transform().position() + shift);
}

// Gives the ends of the cargo area along the trailer's z axis, the nose at +z. BuildTrailer makes
// the area 0.6 m longer than the deck, so for a 12 m deck the points lie 6.3 m either side of the
// centre, 0.3 m past each end. Without a length it returns false and leaves both points untouched.
bool TrailerController::CentreLine(glm::vec3& nose, glm::vec3& tail) const {
    if (cargoAreaSize.z <= 0.0f) return false;
    const glm::vec3 half{0.0f, 0.0f, cargoAreaSize.z * 0.5f};
    nose = transform().TransformPoint(cargoAreaCentre + half);
    tail = transform().TransformPoint(cargoAreaCentre - half);
    return true;
}

}  // namespace hv::driving
