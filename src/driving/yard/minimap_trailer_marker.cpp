/*
 * Recomputes on each update which free trailer lies nearest the active truck and keeps one minimap
 * marker in step with it. A target is sought only while an objective text is present; without a
 * text, a truck or a trailer in reach it stays empty and the marker is cleared. Otherwise the
 * marker is created once and then moved.
 */
#include "driving/yard/minimap_trailer_marker.h"

#include "core/screens/objective_banner.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_types.h"

namespace hv::driving {

std::optional<glm::vec3> MinimapTrailerMarker::NearestFreeTrailer(const glm::vec3& truck) const {
    const TrailersManager* trailers = TrailersManager::Instance();
    if (trailers == nullptr) return std::nullopt;
    std::optional<glm::vec3> best;
    // Starting from the limit makes reach and nearness a single test: with 600, a trailer at
    // exactly 600 m is not taken.
    float bestDistance = maxDistance;
    for (const auto& record : trailers->trailers) {
        if (record == nullptr || !record->isAttachable || record->isActive ||
            record->controllerComp == nullptr)
            continue;
        if (!record->controllerComp->gameObject().activeInHierarchy()) continue;
        const glm::vec3 at = record->controllerComp->transform().position();
        // Only x and z count, so a difference in height does not make a trailer farther.
        const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(truck.x, truck.z));
        if (d < bestDistance) {
            bestDistance = d;
            best = at;
        }
    }
    return best;
}

void MinimapTrailerMarker::Update() {
    hud::MinimapManager* minimap = hud::MinimapManager::Instance();
    // The type serves as an index into the marker list, so the list must already reach past it.
    if (minimap == nullptr || static_cast<int>(minimap->markers.size()) <= hud::kTrailerMarkerType) return;
    std::optional<glm::vec3> target;
    if (core::ObjectiveBanner::CurrentObjective()[0] != '\0') {
        core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
        core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
        const Transform* at = truck != nullptr ? truck->VehicleTransform() : nullptr;
        if (at != nullptr) target = NearestFreeTrailer(at->position());
    }
    const int count = minimap->MarkerCount(hud::kTrailerMarkerType);
    if (!target) {
        if (count > 0) minimap->ClearMarkers(hud::kTrailerMarkerType);
        return;
    }
    // Moving entry 0 relies on this marker being the first of its type.
    if (count == 0)
        minimap->CreateMarker(hud::kTrailerMarkerType, *target, glm::vec3(1.0f), colour, true, false);
    else
        minimap->SetMarkerLocation(hud::kTrailerMarkerType, 0, *target);
}

}  // namespace hv::driving
