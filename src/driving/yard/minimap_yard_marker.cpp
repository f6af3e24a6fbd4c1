/*
 * Turns the yard's highlight event into a minimap marker, holding the subscription from Awake
 * until OnDestroy.
 */
#include "driving/yard/minimap_yard_marker.h"

#include "driving/yard/yard_depot_manager.h"
#include "engine/core/transform.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_types.h"

namespace hv::driving {

void MinimapYardMarker::Awake() {
    // The handler captures nothing and Apply is static, so it uses no state of this component.
    highlight_ = Subscription<bool, Transform*, glm::vec4>(
        YardDepotManager::onYardHighlightChanged,
        [](bool shown, Transform* centre, glm::vec4 colour) { Apply(shown, centre, colour); });
}

void MinimapYardMarker::OnDestroy() {
    highlight_.Reset();
}

void MinimapYardMarker::Apply(bool shown, const Transform* centre, const glm::vec4& colour) {
    hud::MinimapManager* minimap = hud::MinimapManager::Instance();
    if (minimap == nullptr) return;
    // The yard is highlighted again after every job; one mark, not one per job.
    minimap->ClearMarkers(hud::kYardMarkerType);
    // Tested after the clearing, so a request to hide, or one without a centre, leaves no marker
    // behind.
    if (!shown || centre == nullptr) return;
    minimap->CreateMarker(hud::kYardMarkerType, centre->position(), glm::vec3(1.0f), colour, true, false);
}

}  // namespace hv::driving
