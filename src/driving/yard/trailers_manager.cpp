/*
 * Keeps the yard's trailer records and changes their state: which one is active, which can be
 * coupled, and where they stand after a reset. Spots add records and call back here to reset or
 * remove them. The flags in each record decide what ResetHighlight shows on the ground, and
 * nothing watches them, so code that changes a flag must refresh the highlight itself.
 */
#include "driving/yard/trailers_manager.h"

#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/random_item_spawner.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailer_spawner_behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace hv::driving {

void TrailersManager::Awake() {
    registration_.KeepFirst<TrailersManager>(this);
}
void TrailersManager::OnDestroy() {
    registration_.Release();
}

TrailerData* TrailersManager::GetActiveTrailer() const {
    // SetTrailerAttachablity clears every record before marking one, so the first hit is the
    // answer. The returned pointer owns nothing and lasts no longer than the record.
    for (const auto& record : trailers)
        if (record->isActive) return record.get();
    return nullptr;
}

std::shared_ptr<TrailerData> TrailersManager::GetTrailerByGO(const GameObject* trailerGO) const {
    for (const auto& record : trailers)
        if (record->containerGo == trailerGO) return record;
    return nullptr;
}

std::shared_ptr<TrailerData> TrailersManager::GetTrailerByIndex(int trailerIndex) const {
    // The bound comes from the list's size but the search goes by the stored number, so the two
    // agree only after ResetTrailersIndexField. If number 1 of three is removed, 0 and 2 remain:
    // until the renumbering, 1 finds nothing and 2 is out of range.
    if (trailerIndex < 0 || trailerIndex >= static_cast<int>(trailers.size())) {
        log::Error("!!! Wrong trailer index is getting asked");
        return nullptr;
    }
    for (const auto& record : trailers)
        if (record->indexInList == trailerIndex) return record;
    return nullptr;
}

void TrailersManager::SetTrailerAttachablity(TrailerData& theTrailer, bool isAttachable, bool isActive,
                                             bool setOthers, bool areOthersAttachable) {
    for (const auto& record : trailers) record->isActive = false;
    if (setOthers) {
        for (const auto& record : trailers) record->isAttachable = areOthersAttachable;
        ResetAllHighlights();
    }
    // Written after the loops, which also pass over this trailer when it is in the list and would
    // overwrite its values.
    theTrailer.isActive = isActive;
    theTrailer.isAttachable = isAttachable;
    ResetHighlight(theTrailer);
}

void TrailersManager::RespawnAllTrailers() {
    // Walks the spots rather than the trailers, because each spawn removes and adds entries in the
    // trailer list.
    for (TrailerSpawnerBehaviour* spot : trailerSpawners)
        if (spot != nullptr) spot->SpawnTrailer();
}

void TrailersManager::ResetTrailer(TrailerData& theTrailer) {
    TrailerController* controller = theTrailer.controllerComp;
    if (controller != nullptr) controller->CleanupTrailerItems();
    theTrailer.items.clear();
    theTrailer.isActive = false;
    theTrailer.isAttachable = true;
    if (theTrailer.containerGo != nullptr) {
        theTrailer.containerGo->transform().SetPositionAndRotation(theTrailer.trailerInitialPosition,
                                                                   theTrailer.trailerInitialRotation);
        // A new pose does not stop a moving body; without this the trailer would carry its old
        // motion away from the spot.
        if (auto* body = theTrailer.containerGo->GetComponent<RigidBody>()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        SetLayerRecursively(*theTrailer.containerGo, DefaultLayer(), true);
    }
    // New cargo comes after the move, so it is loaded where the trailer now stands and not where
    // it was left.
    if (controller != nullptr) controller->SpawnRegularTrailerItems();
    ResetHighlight(theTrailer);
}

void TrailersManager::ResetAllTrailers() {
    for (const auto& record : trailers) ResetTrailer(*record);
    ResetAllHighlights();
}

void TrailersManager::MakeAllTrailersAttachable() {
    // isActive stays as it was, so the active trailer still gets no highlight.
    for (const auto& record : trailers) record->isAttachable = true;
    ResetAllHighlights();
}

void TrailersManager::ResetTrailersIndexField() {
    for (std::size_t i = 0; i < trailers.size(); ++i) trailers[i]->indexInList = static_cast<int>(i);
}

void TrailersManager::ResetAllHighlights() {
    for (const auto& record : trailers) ResetHighlight(*record);
}

void TrailersManager::ResetHighlight(TrailerData& theTrailer) {
    // A removed record has no container; stopping here keeps a new mark from being made for it.
    if (theTrailer.containerGo == nullptr) return;
    if (theTrailer.highlightMark == nullptr) {
        // The mark hangs under the spot's parent and not under the trailer, so it does not travel
        // with a towed one.
        Transform* yard = theTrailer.spawner != nullptr ? theTrailer.spawner->transform().parent() : nullptr;
        GameObject& mark = world().CreateObject("Trailer Highlight", yard);
        // Without meshes the mark is an empty object, but it is still placed and switched like a
        // visible one.
        if (buildMeshes) {
            auto material = Material::Lit({0.15f, 0.85f, 0.3f, 0.55f}, "trailer highlight");
            material->blend = Material::Blend::Transparent;
            material->emissive = {0.05f, 0.35f, 0.1f};
            material->castShadows = false;
            mark.AddComponent<MeshRenderer>(meshes::Box({3.2f, 0.04f, 5.0f}), material);
        }
        theTrailer.highlightMark = &mark;
    }
    GameObject& mark = *theTrailer.highlightMark;
    const std::string& name = theTrailer.containerGo->name();
    const TrailerController* controller = theTrailer.controllerComp;
    // Tested first because it outweighs the flags: while it is set, making all trailers attachable
    // does not bring the mark back.
    if (controller != nullptr && controller->hasBeenCoupled) {
        log::Debug("!!! this trailer is linked . will not be highlighted :{}", name);
        mark.SetActive(false);
    } else if (theTrailer.isAttachable && !theTrailer.isActive) {
        // On the ground in front of the nose, where the truck's hitch should end up.
        glm::vec3 at = theTrailer.trailerInitialPosition + theTrailer.trailerInitialForward * highlightOffset;
        // The initial position is the kingpin's, so the height is taken from the spot instead: a
        // spot at y = 2 puts the mark at 2.03.
        if (theTrailer.spawner != nullptr) at.y = theTrailer.spawner->transform().position().y + 0.03f;
        mark.transform().SetPositionAndRotation(at, theTrailer.trailerInitialRotation);
        mark.SetActive(true);
    } else if (theTrailer.isAttachable) {
        log::Debug("!!! this trailer is active and linked . will not be highlighted :{}", name);
        mark.SetActive(false);
    } else {
        log::Debug("!!! this trailer is not attachable . will not be highlighted :{}", name);
        mark.SetActive(false);
    }
}

void TrailersManager::RemoveTrailer(const std::shared_ptr<TrailerData>& record) {
    if (record == nullptr) return;
    // A truck still hitched to it lets go first, so no joint is left pulling a destroyed body and
    // nothing of the truck's coupling points into the trailer once it is freed.
    for (TrailerHandler* truck : world().FindObjectsOfType<TrailerHandler>(true)) {
        if (truck->linkedTrailer == record) truck->ReleaseTrailer();
        // A truck can hold the trailer as a candidate without being linked to it, so this is
        // checked separately.
        if (truck->trailerCandidate == record) truck->trailerCandidate.reset();
    }
    // The controller is looked up on the container itself, so it has to be cleared before that
    // object is destroyed.
    if (record->controllerComp != nullptr) record->controllerComp->ClearTrailer();
    if (record->containerGo != nullptr) world().Destroy(*record->containerGo);
    if (record->highlightMark != nullptr) world().Destroy(*record->highlightMark);
    // Others may still share the record, so its pointers are emptied and its flags dropped.
    // NearestFreeTrailer and ResetHighlight then pass over it.
    record->containerGo = nullptr;
    record->controllerComp = nullptr;
    record->highlightMark = nullptr;
    record->isActive = false;
    record->isAttachable = false;
    // The argument is a reference, so it should name a pointer held outside this list, as the
    // spot's own does. Numbers are not updated here; the caller renumbers.
    std::erase(trailers, record);
}

}  // namespace hv::driving
