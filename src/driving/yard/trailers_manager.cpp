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
    for (const auto& record : Trailers)
        if (record->IsActive) return record.get();
    return nullptr;
}

std::shared_ptr<TrailerData> TrailersManager::GetTrailerByGO(const GameObject* trailerGO) const {
    for (const auto& record : Trailers)
        if (record->ContainerGO == trailerGO) return record;
    return nullptr;
}

std::shared_ptr<TrailerData> TrailersManager::GetTrailerByIndex(int trailerIndex) const {
    if (trailerIndex < 0 || trailerIndex >= static_cast<int>(Trailers.size())) {
        log::Error("!!! Wrong trailer index is getting asked");
        return nullptr;
    }
    for (const auto& record : Trailers)
        if (record->IndexInList == trailerIndex) return record;
    return nullptr;
}

void TrailersManager::SetTrailerAttachablity(TrailerData& theTrailer, bool isAttachable, bool isActive,
                                             bool setOthers, bool areOthersAttachable) {
    for (const auto& record : Trailers) record->IsActive = false;
    if (setOthers) {
        for (const auto& record : Trailers) record->Attachable = areOthersAttachable;
        ResetAllHighlights();
    }
    theTrailer.IsActive = isActive;
    theTrailer.Attachable = isAttachable;
    ResetHighlight(theTrailer);
}

void TrailersManager::RespawnAllTrailers() {
    for (TrailerSpawnerBehaviour* spot : TrailerSpawners)
        if (spot != nullptr) spot->SpawnTrailer();
}

void TrailersManager::ResetTrailer(TrailerData& theTrailer) {
    TrailerController* controller = theTrailer.ControllerComp;
    if (controller != nullptr) controller->CleanupTrailerItems();
    theTrailer.Items.clear();
    theTrailer.IsActive = false;
    theTrailer.Attachable = true;
    if (theTrailer.ContainerGO != nullptr) {
        theTrailer.ContainerGO->transform().SetPositionAndRotation(theTrailer.TrailerInitialPosition,
                                                                   theTrailer.TrailerInitialRotation);
        if (auto* body = theTrailer.ContainerGO->GetComponent<RigidBody>()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        SetLayerRecursively(*theTrailer.ContainerGO, DefaultLayer(), true);
    }
    if (controller != nullptr) controller->SpawnRegularTrailerItems();
    ResetHighlight(theTrailer);
}

void TrailersManager::ResetAllTrailers() {
    for (const auto& record : Trailers) ResetTrailer(*record);
    ResetAllHighlights();
}

void TrailersManager::MakeAllTrailersAttachable() {
    for (const auto& record : Trailers) record->Attachable = true;
    ResetAllHighlights();
}

void TrailersManager::ResetTrailersIndexField() {
    for (std::size_t i = 0; i < Trailers.size(); ++i) Trailers[i]->IndexInList = static_cast<int>(i);
}

void TrailersManager::ResetAllHighlights() {
    for (const auto& record : Trailers) ResetHighlight(*record);
}

void TrailersManager::ResetHighlight(TrailerData& theTrailer) {
    if (theTrailer.ContainerGO == nullptr) return;
    if (theTrailer.HighlightMark == nullptr) {
        Transform* yard = theTrailer.Spawner != nullptr ? theTrailer.Spawner->transform().parent() : nullptr;
        GameObject& mark = world().CreateObject("Trailer Highlight", yard);
        if (BuildMeshes) {
            auto material = Material::Lit({0.15f, 0.85f, 0.3f, 0.55f}, "trailer highlight");
            material->blend = Material::Blend::Transparent;
            material->emissive = {0.05f, 0.35f, 0.1f};
            material->castShadows = false;
            mark.AddComponent<MeshRenderer>(meshes::Box({3.2f, 0.04f, 5.0f}), material);
        }
        theTrailer.HighlightMark = &mark;
    }
    GameObject& mark = *theTrailer.HighlightMark;
    const std::string& name = theTrailer.ContainerGO->name();
    const TrailerController* controller = theTrailer.ControllerComp;
    if (controller != nullptr && controller->HasBeenCoupled) {
        log::Debug("!!! this trailer is linked . will not be highlighted :{}", name);
        mark.SetActive(false);
    } else if (theTrailer.Attachable && !theTrailer.IsActive) {
        // On the ground in front of the nose, where the truck's hitch should end up.
        glm::vec3 at = theTrailer.TrailerInitialPosition + theTrailer.TrailerInitialForward * HighlightOffset;
        if (theTrailer.Spawner != nullptr) at.y = theTrailer.Spawner->transform().position().y + 0.03f;
        mark.transform().SetPositionAndRotation(at, theTrailer.TrailerInitialRotation);
        mark.SetActive(true);
    } else if (theTrailer.Attachable) {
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
        if (truck->LinkedTrailer == record) truck->ReleaseTrailer();
        if (truck->TrailerCandidate == record) truck->TrailerCandidate.reset();
    }
    if (record->ControllerComp != nullptr) record->ControllerComp->ClearTrailer();
    if (record->ContainerGO != nullptr) world().Destroy(*record->ContainerGO);
    if (record->HighlightMark != nullptr) world().Destroy(*record->HighlightMark);
    record->ContainerGO = nullptr;
    record->ControllerComp = nullptr;
    record->HighlightMark = nullptr;
    record->IsActive = false;
    record->Attachable = false;
    std::erase(Trailers, record);
}

}  // namespace hv::driving
