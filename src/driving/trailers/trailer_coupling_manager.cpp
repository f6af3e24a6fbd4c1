#include "driving/trailers/trailer_coupling_manager.h"

#include <cmath>

#include "core/content/content_defs.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/random_item_spawner.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_events.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

namespace {

void Notice(const char* text, const char* icon) {
    if (auto* messages = core::IngameMessageManagerSeam::Instance())
        messages->ShowIngameMessage(text, 5.0f, 1.0f, false, icon);
}

// Heading in degrees (0..360) of a rotation's forward axis, as a positive yaw.
float Heading(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// Held by reference across frames: either may be destroyed and freed while the routine waits.
bool Alive(const ObjectRef<TrailerHandler>& truck, const ObjectRef<TrailerController>& trailer) {
    return truck != nullptr && trailer != nullptr;
}

}  // namespace

void TrailerCouplingManager::Awake() {
    registration_.KeepFirst<TrailerCouplingManager>(this);
}
void TrailerCouplingManager::OnDestroy() {
    registration_.Release();
}

TrailerHandler* TrailerCouplingManager::HandlerFor(core::VehicleSeam& vehicle) {
    Transform* at = vehicle.VehicleTransform();
    if (at == nullptr) return nullptr;
    GameObject& truck = at->gameObject();
    if (auto* existing = truck.GetComponent<TrailerHandler>()) return existing;
    auto& handler = truck.AddComponent<TrailerHandler>();
    if (core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance()) {
        const std::vector<core::VehicleSeam*> all = roster->Vehicles();
        for (std::size_t i = 0; i < all.size() && i < truckDefs.size(); ++i) {
            if (all[i] != &vehicle) continue;
            handler.containerForwardPos = truckDefs[i].hitchForward;
            handler.containerUpwardPos = truckDefs[i].hitchUpward;
            handler.jointAnchorPos = truckDefs[i].jointAnchor;
            handler.connectedMassScale = truckDefs[i].connectedMassScale;
        }
    }
    return &handler;
}

TrailerHandler* TrailerCouplingManager::ActiveHandler() {
    if (activeTruckOverride != nullptr) return activeTruckOverride;
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
    return truck != nullptr ? HandlerFor(*truck) : nullptr;
}

bool TrailerCouplingManager::LinkTrailer() {
    TrailerHandler* truck = ActiveHandler();
    if (truck == nullptr) {
        log::Error("!!! this should never happen");
        return false;
    }
    // Judged on where the truck is now, by the same scan that shows the prompt: the last scan may be
    // a fifth of a second old, several frames at a low frame rate. A press a little beyond the
    // prompt's reach still snaps the trailer on.
    truck->ScanForTrailer(truck->trailerLinkProximityThreshold + TrailerHandler::kSnapAssist);
    const std::shared_ptr<TrailerData> candidate = truck->trailerCandidate;
    TrailerController* trailer = candidate != nullptr ? candidate->controllerComp : nullptr;
    if (trailer == nullptr) {
        const float off = truck->nearestTrailerDistance - truck->trailerLinkProximityThreshold;
        if (off < kCloseToTrailer)
            Notice(fmt::format("Reverse {:.1f} m closer to the trailer's nose to connect it", off).c_str(),
                   "UI-phone-active");
        else
            Notice("Reverse up to a trailer to connect it", "UI-phone-active");
        return false;
    }
    if (!candidate->isAttachable) {
        Notice("Reverse up to the trailer and connect it to get the delivery job", "");
        return false;
    }
    if (!truck->CanCouple(*candidate)) {
        Notice("Line up with the trailer", "UI-phone-active");
        return false;
    }

    if (TrailersManager* trailers = TrailersManager::Instance())
        trailers->SetTrailerAttachablity(*candidate, false, true, false, false);
    candidate->isActive = true;
    trailer->connectedVehicleController = truck->Controller();
    trailer->hasBeenCoupled = true;
    truck->linkedTrailer = candidate;
    TrailerEvents::onTrailerCoupled.Raise(truck->gameObject(), *trailer);
    if (RigidBody* body = trailer->Body()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetIsKinematic(true);
    }
    SetLayerRecursively(trailer->gameObject(), TruckLayer(), true);
    StartRoutine(ResetTrailer(false, truck));
    return true;
}

void TrailerCouplingManager::UnlinkTrailer() {
    TrailersManager* trailers = TrailersManager::Instance();
    if (TrailerData* active = trailers != nullptr ? trailers->GetActiveTrailer() : nullptr)
        trailers->SetTrailerAttachablity(*active, true, false, false, false);
    if (TrailerHandler* truck = ActiveHandler()) {
        truck->OnJointBreak(0.0f);
        // Also with nothing coupled: level entry and a respawn unlink, and a truck that lost a trailer
        // on the way must not keep the broken-off trailer's reduced power.
        truck->RestoreOwnPower();
    }
}

Routine TrailerCouplingManager::ResetTrailer(bool playerCalled, TrailerHandler* truckArg) {
    TrailerHandler* truck = truckArg != nullptr ? truckArg : ActiveHandler();
    TrailerController* trailer = truck != nullptr ? truck->LinkedController() : nullptr;
    if (trailer == nullptr) {
        co_await NextFrame{};
        co_return;
    }
    const std::shared_ptr<TrailerData> record = truck->linkedTrailer;
    const ObjectRef<TrailerHandler> truckRef = truck;
    const ObjectRef<TrailerController> trailerRef = trailer;
    trailer->gameObject().SetActive(true);
    truck->DestroyJoint();
    trailer->ResetTrailer(playerCalled);
    const float anchorUp = truck->jointAnchorPos.y, anchorForward = truck->jointAnchorPos.z;
    RigidBody* trailerBody = trailer->Body();
    if (trailerBody != nullptr) trailerBody->SetIsKinematic(true);
    // The trailer's nose and its front load sit inside the truck's box once hitched; contacts between
    // them would fling both (the kinematic slide pushes the truck, then the overlap blows apart).
    truck->KeepClearOf(*trailer);

    float timer = 0.0f;
    while (timer < kSlideSeconds) {
        if (!Alive(truckRef, trailerRef)) co_return;  // the yard was reset or the truck went away mid-slide
        const Transform& hitch = truck->transform();
        const glm::vec3 target = hitch.position() + hitch.up() * anchorUp + hitch.forward() * anchorForward;
        Transform& t = trailer->transform();
        // The load goes with the trailer: cargo respawned by a repair lies where the trailer was, which
        // may be far behind the truck.
        trailer->MoveBy((target - t.position()) * std::clamp(timer / kSlideSeconds, 0.0f, 1.0f));
        timer += time().deltaTime;
        if (RigidBody* body = truck->Body()) body->SetVelocity(glm::vec3(0.0f));
        if (trailerBody != nullptr) trailerBody->SetVelocity(glm::vec3(0.0f));
        t.SetRotation(Transform::EulerToQuat({kSlidePitch, Heading(t.rotation()), 0.0f}));
        co_await EndOfFrame{};
    }
    if (!Alive(truckRef, trailerRef)) co_return;

    // Land exactly on the hitch: the last slide step only covers most of the remaining gap.
    {
        const Transform& hitch = truck->transform();
        trailer->MoveBy(hitch.position() + hitch.up() * anchorUp + hitch.forward() * anchorForward -
                        trailer->transform().position());
    }
    for (GameObject* item : record->items)
        if (item != nullptr && !item->isDestroyed())
            if (auto* rider = item->GetComponent<ParentOnEnter>()) rider->SetFallingEnabled(true);
    if (trailerBody != nullptr) {
        trailerBody->SetIsKinematic(false);
        trailerBody->SetVelocity(glm::vec3(0.0f));
        trailerBody->SetAngularVelocity(glm::vec3(0.0f));
    }
    truck->KeepClearOf(*trailer);  // cargo respawned by the reset
    truck->RebuildJoint(false);
    TrailerEvents::onTrailerButtonsChanged.Raise(true);
    co_await EndOfFrame{};

    for (GameObject* item : record->items)
        if (item != nullptr && !item->isDestroyed())
            if (auto* rider = item->GetComponent<ParentOnEnter>()) rider->ReCreateTheJointWithTrailer();
    co_await NextFrame{};
}

void TrailerCouplingManager::RemoveTrailerItems(TrailerHandler* truck) {
    if (truck == nullptr) truck = ActiveHandler();
    if (TrailerController* trailer = truck != nullptr ? truck->LinkedController() : nullptr)
        trailer->CleanupTrailerItems();
}

void TrailerCouplingManager::RespawnTrailerItems(TrailerHandler* truck) {
    if (truck == nullptr) truck = ActiveHandler();
    if (TrailerController* trailer = truck != nullptr ? truck->LinkedController() : nullptr)
        trailer->SpawnRegularTrailerItems();
}

void TrailerCouplingManager::ToggleSpecialAction() {
    TrailerHandler* truck = ActiveHandler();
    if (TrailerController* trailer = truck != nullptr ? truck->LinkedController() : nullptr)
        trailer->ToggleSpecialAction();
}

bool TrailerCouplingManager::IsActiveVehicleCoupled() {
    TrailerHandler* truck = ActiveHandler();
    return truck != nullptr && truck->SelfJoint() != nullptr;
}

}  // namespace hv::driving
