/*
 * Lets tests run code that drives trucks and trailers without a scene or physics. Actions mostly
 * leave a line in the call log and change no state, while queries return public fields that the
 * test sets beforehand. The three fakes are joined by plain pointers: the manager points to
 * vehicles and a vehicle to its trailer control. None of them owns what it points to, so the test
 * must keep those objects alive while they are in use.
 */
#pragma once
// The truck roster as the game manager, the buttons and the truck selection reach it, with stand-ins for
// one truck and its coupled trailer. Calls read "flip", "unlink", "reset trailer true", "spawn truck",
// "siren Wail", "truck 2 true" (changed to truck 2 in game), "link", "unlocked 3".

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

// Has no call log, unlike the other two: it only answers questions from its fields.
class FakeTrailerControl : public core::TrailerControlSeam {
public:
    bool IsTrailerBroken() const override { return broken; }
    core::RigidBodySeam* SelfRigidbody() override { return body; }
    std::vector<core::Bounds> AllColliders() const override { return colliders; }
    // Both points are written even when the result is false, so a caller has to go by the return
    // value and not by changed outputs.
    bool CentreLine(glm::vec3& noseOut, glm::vec3& tailOut) const override {
        noseOut = nose, tailOut = tail;
        return hasBed;
    }

    bool broken = false;
    core::RigidBodySeam* body = nullptr;
    std::vector<core::Bounds> colliders;
    bool hasBed = false;  // whether CentreLine reports the bed between nose and tail
    glm::vec3 nose{0.0f}, tail{0.0f};
};

class FakeVehicle : public core::VehicleSeam, public CallLog {
public:
    using CallLog::CallLog;

    Transform* VehicleTransform() override { return transform; }
    core::RigidBodySeam* Body() override { return body; }
    bool HasHandler() const override { return hasHandler; }
    void ResetVehicle() override { Note("reset truck"); }
    std::vector<core::Bounds> AllChildBoxColliders() const override { return colliders; }
    // The flag is only logged; no container state is kept to read back.
    void SetContainerActive(bool active) override { Note(active ? "container on" : "container off"); }
    Transform* Camera3rdPersonTransform() override { return cameraTransform; }
    core::TrailerControlSeam* TrailerControl() override { return trailer; }

    Transform* transform = nullptr;
    Transform* cameraTransform = nullptr;
    core::RigidBodySeam* body = nullptr;
    bool hasHandler = true;
    std::vector<core::Bounds> colliders;
    core::TrailerControlSeam* trailer = nullptr;  // nothing coupled
};

class FakeVehicleManager : public core::VehicleManagerSeam,
                           public core::VehicleManagerScreensSeam,
                           public CallLog {
public:
    using CallLog::CallLog;

    bool LinkingUnlinkingDisabled() const override { return linkingDisabled; }
    void SetLinkingUnlinkingDisabled(bool disabled) override { linkingDisabled = disabled; }
    std::vector<core::VehicleSeam*> Vehicles() override { return vehicles; }
    core::VehicleSeam* GetActiveVehicle() override { return activeVehicle; }
    void HideAllVehicles() override { Note("hide trucks"); }
    // Keeps only the position. The truck and rotation are ignored, and the active vehicle stays as
    // the test set it.
    void SpawnVehicle(core::VehicleSeam&, const glm::vec3& position, const glm::quat&) override {
        spawnedAt = position;
        Note("spawn truck");
    }
    void SaveDriveDistance() override { Note("save distance"); }
    void FlipVehicle() override { Note("flip"); }
    void ToggleSpecialAction() override { Note("special action"); }
    void UnlinkTrailer() override { Note("unlink"); }
    // The co_return makes this a coroutine, which the Routine return type calls for. It logs one
    // line when its body runs and ends without waiting for a frame.
    Routine ResetTrailer(bool playerCalled, core::VehicleSeam*) override {
        Note(playerCalled ? "reset trailer true" : "reset trailer false");
        co_return;
    }
    void RespawnTrailerItems(core::VehicleSeam*) override { Note("respawn cargo"); }
    void DestroyJoint(core::VehicleSeam&) override { Note("destroy joint"); }
    double TotalDriveDistanceSession() const override { return sessionMiles; }
    double TotalDriveDistance() const override { return totalMiles; }

    void RepairVehicle() override { Note("repair"); }
    bool HasActiveVehicleGotSiren() const override { return hasSiren; }
    void SetSiren(core::SirenTypes siren) override {
        // Indexed by the enum's value, so the order must match SirenTypes: value 2 logs "siren
        // Wail". A new siren type needs a name here, or the index runs past the array.
        static constexpr const char* kNames[] = {"None", "Stinger", "Wail", "Yelp"};
        Note(fmt::format("siren {}", kNames[static_cast<int>(siren)]));
    }
    bool CanUseVehicle(int i) const override {
        // With usable = {true, false}, truck 0 is usable, truck 1 is not, and truck 2 is because
        // it lies past the end. An empty list makes every truck usable. The index must not be
        // negative.
        return i >= static_cast<int>(usable.size()) || usable[static_cast<std::size_t>(i)];
    }
    void OnVehicleChanged(int i, bool ingame) override { Note(fmt::format("truck {} {}", i, ingame)); }
    double MilesNeededVehicle(int) const override { return milesNeeded; }
    void LoadSavedVehicleSelection() override { Note("saved truck"); }
    int ActiveVehicleIndex() const override { return activeIndex; }
    bool IsActiveVehicleCoupled() const override { return coupled; }
    // Returns the preset outcome and leaves `coupled` alone, so a test that needs a coupled truck
    // afterwards sets that itself.
    bool LinkTrailer() override {
        Note("link");
        return linkSucceeds;
    }
    // Only logs; `linkingDisabled` changes through SetLinkingUnlinkingDisabled.
    void DisableLinkingUnlinking() override { Note("linking off"); }
    int PriceToUnlock(int) const override { return price; }
    // `usable` isn't updated, so CanUseVehicle answers as before.
    void SetUnlocked(int i) override { Note(fmt::format("unlocked {}", i)); }
    void SetSelectedVehicleIndex(int i) override { Note(fmt::format("selected {}", i)); }
    void RefreshVehicleSelectScreen() override { Note("refresh truck screen"); }

    // The roster: one entry standing for the active truck, or nothing.
    void UseOnly(core::VehicleSeam& truck) {
        // Replaces whatever roster was there and keeps the list and the active truck in agreement.
        // Only the address is stored, so the truck must outlive its use here.
        vehicles = {&truck};
        activeVehicle = &truck;
    }

    bool linkingDisabled = false;
    std::vector<core::VehicleSeam*> vehicles;
    core::VehicleSeam* activeVehicle = nullptr;
    glm::vec3 spawnedAt{0.0f};
    double sessionMiles = 0.0;
    double totalMiles = 0.0;

    // As the buttons and the truck selection read the roster.
    bool hasSiren = true;
    bool coupled = false;
    bool linkSucceeds = true;
    int activeIndex = 0;
    std::vector<bool> usable;  // by truck index; a truck beyond the list is usable
    double milesNeeded = 0.0;
    int price = 0;
};

}  // namespace hv::test
