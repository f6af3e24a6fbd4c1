/*
 * Picks the standing hint for the in-game screen on each update and shows or hides its panel to
 * match. No earlier objective is remembered: the answer is worked out afresh from the game flow,
 * mission, vehicle and yard managers.
 */
#include "core/screens/objective_banner.h"

#include "core/game/game_manager.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::core {

const char* ObjectiveBanner::CurrentObjective() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->Flow().State() != GameState::InMap) return "";
    const MissionsManagerSeam* missions = MissionsManagerSeam::Instance();
    if (missions != nullptr && missions->HasActiveMission()) return "";
    const VehicleManagerScreensSeam* trucks = VehicleManagerScreensSeam::Instance();
    if (trucks != nullptr && trucks->IsActiveVehicleCoupled()) return "";
    // Away from the yard (after a delivery) the trailers to couple are back there.
    const YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance();
    if (yard != nullptr && !yard->IsVehicleCloseToYard()) return kBackToYard;
    return kFindTrailer;
}

void ObjectiveBanner::Update() {
    const char* objective = CurrentObjective();
    const bool show = objective[0] != '\0';
    // An empty objective leaves the old text in place and just hides the panel. The text is set
    // before the panel is switched on, so a reappearing panel already has the new hint.
    if (label != nullptr && show && label->text() != objective) label->SetText(objective);
    if (panel != nullptr && panel->activeSelf() != show) panel->SetActive(show);
}

}  // namespace hv::core
