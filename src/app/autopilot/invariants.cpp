/*
 * Checks, after each chaos action, a handful of things that must hold whatever the player did, and
 * keeps a list of those that did not. CheckAll runs the separate checks, which read the live
 * managers and report through Break, so one failure does not stop the others. Only the power check
 * needs earlier state: RememberOwnPower has to be called while the trucks pull no trailer. A check
 * whose manager, truck or trailer is absent passes silently.
 */
#include "app/autopilot/invariants.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdio>

#include "app/autopilot/rig_state.h"
#include "app/autopilot/screen_walk.h"
#include "core/save/save_record_json.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailer_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::app {
namespace {

// Cargo shaken off in a crash lands near its trailer; one left this far behind did not come along.
constexpr float kCargoStrayMetres = 80.0f;
constexpr float kFarAway = 1.0e6f;  // m: no map reaches this far

// Stricter than its name: each component must also be smaller than the limit. A position with x =
// 2,000,000 is a finite number but fails, which catches a truck flung out of the world before its
// numbers overflow.
bool Finite(const glm::vec3& v, float limit = kFarAway) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::abs(v.x) < limit &&
           std::abs(v.y) < limit && std::abs(v.z) < limit;
}

std::string Format(const glm::vec3& v) {
    return fmt::format("{:.1f},{:.1f},{:.1f}", v.x, v.y, v.z);
}

}  // namespace

// Writes to the log and to the console, flushed at once so the line survives a crash. Nothing is
// merged: a fault that lasts is added again after every action. `detail` is moved into the list
// last because both prints still read it.
void InvariantChecker::Break(const char* invariant, const std::string& afterAction, float atSeconds,
                             std::string detail) {
    log::Warn("chaos: broken: {} after {} at {:.1f} s: {}", invariant, afterAction, atSeconds, detail);
    std::printf("chaos: BROKEN %s, after \"%s\" at %.1f s: %s\n", invariant, afterAction.c_str(), atSeconds,
                detail.c_str());
    std::fflush(stdout);
    breaks_.push_back({invariant, afterAction, atSeconds, std::move(detail)});
}

// Stores force and top speed by roster index. A truck with no controller gets no entry, and
// CheckOwnPower then leaves it alone.
void InvariantChecker::RememberOwnPower() {
    const driving::VehicleManager* trucks = driving::VehicleManager::Instance();
    if (trucks == nullptr) return;
    for (std::size_t i = 0; i < trucks->roster.size(); ++i) {
        const driving::VehicleData* truck = trucks->roster[i].get();
        if (truck == nullptr || truck->controller == nullptr) continue;
        ownPower_[static_cast<int>(i)] = {truck->controller->maxDriveForce(),
                                          truck->controller->maxSpeedForward()};
    }
}

void InvariantChecker::CheckAll(const World& world, const std::string& action, float at) {
    CheckCargo(action, at);
    CheckOwnPower(action, at);
    CheckTimeScale(world, action, at);
    CheckFinite(world, action, at);
    CheckRecords(action, at);
}

// Applies only while a trailer is coupled. Items that are destroyed or smashed are passed over,
// the rest are measured from the trailer's position, and all strays are reported as one break with
// their number and the farthest distance.
void InvariantChecker::CheckCargo(const std::string& action, float at) {
    const driving::TrailerData* trailer = CoupledTrailer();
    if (trailer == nullptr) return;
    const glm::vec3 middle = trailer->controllerComp->transform().position();
    int behind = 0;
    float farthest = 0.0f;
    for (const GameObject* item : trailer->items) {
        if (item == nullptr || item->isDestroyed()) continue;
        if (const auto* gib = item->GetComponent<driving::GibHandler>(); gib != nullptr && gib->isSmashed)
            continue;
        const float away = glm::distance(item->transform().position(), middle);
        if (away > kCargoStrayMetres) {
            ++behind;
            farthest = std::max(farthest, away);
        }
    }
    if (behind > 0)
        Break(kCargo, action, at,
              fmt::format("{} of {} items more than {:.0f} m from the coupled trailer, the farthest {:.0f} m",
                          behind, trailer->items.size(), kCargoStrayMetres, farthest));
}

void InvariantChecker::CheckOwnPower(const std::string& action, float at) {
    const driving::VehicleManager* trucks = driving::VehicleManager::Instance();
    if (trucks == nullptr) return;
    const int index = trucks->ActiveVehicleIndex();
    const driving::VehicleData* truck =
        index >= 0 && index < static_cast<int>(trucks->roster.size()) ? trucks->roster[index].get() : nullptr;
    // Skipped while the truck is coupled or still holds a trailer reference, since its figures are
    // only expected to be its own with no trailer.
    if (truck == nullptr || truck->controller == nullptr || truck->trailerControlRef != nullptr ||
        trucks->IsActiveVehicleCoupled())
        return;
    const auto own = ownPower_.find(index);
    if (own == ownPower_.end()) return;
    const float force = truck->controller->maxDriveForce(), top = truck->controller->maxSpeedForward();
    // The tolerance is a thousandth of the remembered value and at least 0.001: a truck with 20000
    // N of its own may be off by 20 N before it counts.
    const auto differs = [](float now, float was) {
        return std::abs(now - was) > 0.001f * std::max(1.0f, was);
    };
    if (differs(force, own->second.force) || differs(top, own->second.topSpeed))
        Break(kOwnPower, action, at,
              fmt::format(
                  "{} with no trailer pulls {:.0f} N up to {:.0f} km/h; its own are {:.0f} N and {:.0f} km/h",
                  truck->truckName, force, top, own->second.force, own->second.topSpeed));
}

// The comparison is exact, so while driving even 0.99 is a break. Any scale is accepted when the
// game is not in its playing state, as on a pause screen.
void InvariantChecker::CheckTimeScale(const World& world, const std::string& action, float at) {
    const float scale = world.time().timeScale;
    if (Playing(world) && scale != 1.0f)
        Break(kTimeScale, action, at, fmt::format("driving on the in-game screen at time scale {}", scale));
}

// The clock is checked first because it needs no truck; the rest stops early when there is no
// active one.
void InvariantChecker::CheckFinite(const World& world, const std::string& action, float at) {
    if (!std::isfinite(world.time().time)) Break(kFinite, action, at, "the game clock is not a number");
    const driving::VehicleManager* trucks = driving::VehicleManager::Instance();
    if (trucks == nullptr) return;
    const int index = trucks->ActiveVehicleIndex();
    if (index < 0 || index >= static_cast<int>(trucks->roster.size()) || trucks->roster[index] == nullptr)
        return;
    const driving::VehicleData& truck = *trucks->roster[index];
    // A truck whose container is switched off is not judged.
    if (truck.selfRigidbody != nullptr && truck.container != nullptr &&
        truck.container->activeInHierarchy()) {
        const glm::vec3 p = truck.selfRigidbody->gameObject().transform().position(),
                        v = truck.selfRigidbody->velocity();
        // The default limit is for positions; speeds get 500 per component, far beyond any normal
        // driving, so a physics blow-up shows before the numbers stop being finite.
        if (!Finite(p) || !Finite(v, 500.0f))
            Break(kFinite, action, at, "truck at " + Format(p) + " moving " + Format(v));
    }
    if (const driving::TrailerData* trailer = CoupledTrailer()) {
        if (const RigidBody* body = trailer->controllerComp->Body()) {
            const glm::vec3 p = body->gameObject().transform().position(), v = body->velocity();
            if (!Finite(p) || !Finite(v, 500.0f))
                Break(kFinite, action, at, "trailer at " + Format(p) + " moving " + Format(v));
        }
    }
}

// A key that was never saved is fine; one that exists has to decode. Both keys are tried even if
// the first fails, each with its own error text.
void InvariantChecker::CheckRecords(const std::string& action, float at) {
    const PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return;
    for (const char* key : {"SavedData_Settings", "SavedData_Analytics"}) {
        if (!store->HasKey(key)) continue;
        std::string error;
        if (!core::DecodeSavedRecordAsJson(*store, key, &error))
            Break(kRecords, action, at, std::string(key) + ": " + error);
    }
}

}  // namespace hv::app
