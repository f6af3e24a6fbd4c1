/*
 * Serves the yard scene of the active map: which trailers may be coupled, the yard's on-map
 * marker, and the view in which truck models are shown. Yard lookups go through ActiveYard, which
 * turns the current map id into an entry of yards. Trailer work is passed on to TrailersManager,
 * whose records and spots cover the yards of all maps. GotoYard and LeaveYard are a pair: the
 * first shows a model, the menu camera and a pause, the second undoes them. Missing managers are
 * tolerated, so a call does as much as it can with what exists.
 */
#include "driving/yard/yard_depot_manager.h"

#include "core/content/content_defs.h"
#include "core/game/game_manager.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailer_spawner_behaviour.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"

namespace hv::driving {

// Registers the one object under its own type and both seam interfaces, so callers that know only
// a seam reach this same manager. The single Release in OnDestroy is the counterpart.
void YardDepotManager::Awake() {
    registration_
        .KeepFirstEverywhere<YardDepotManager, core::YardDepotManagerSeam, core::YardDepotManagerScreensSeam>(
            this);
}

void YardDepotManager::OnDestroy() {
    registration_.Release();
}

// The result points into yards, so it goes stale when that vector is resized; callers here look it
// up anew each time instead of keeping it. A negative id, or one past the end, gives nullptr.
const YardSite* YardDepotManager::ActiveYard() const {
    const core::GameManager* game = core::GameManager::Instance();
    const int map = game != nullptr ? game->Flow().ActiveMapId() : 0;
    if (map < 0 || map >= static_cast<int>(yards.size())) return nullptr;
    return &yards[static_cast<std::size_t>(map)];
}

// The waiting flag is cleared even when there is no TrailersManager to refill the spots.
void YardDepotManager::ResetYard() {
    isWaitingForSpecialMission = false;
    if (TrailersManager* trailers = TrailersManager::Instance()) trailers->RespawnAllTrailers();
}

// Trailers that have been used before keep their flags; the others become attachable but not
// active. The highlights are reset once, after the loop, when the flags are final.
// isWaitingForSpecialMission is left alone here; ResetYard clears it.
void YardDepotManager::PrepareYardForRegularJobs() {
    TrailersManager* trailers = TrailersManager::Instance();
    if (trailers == nullptr) return;
    for (const auto& record : trailers->trailers) {
        if (record->hasBeenUsedBefore) continue;
        record->isAttachable = true;
        record->isActive = false;
    }
    trailers->ResetAllHighlights();
}

// Finds the mission by its exact title, picks one spot on the active map, spawns the mission's
// trailer there and makes it the one that can be coupled. Each early return comes before the
// waiting flag is set, so a failed attempt does not leave the game waiting for a trailer that was
// not made.
void YardDepotManager::PrepareYardForSpecialMission(std::string_view missionTitle) {
    TrailersManager* trailers = TrailersManager::Instance();
    if (trailers == nullptr || trailers->catalogue == nullptr) return;
    const content::MissionDef* mission = nullptr;
    for (const content::MissionDef& m : trailers->catalogue->missions)
        if (m.title == missionTitle) mission = &m;
    if (mission == nullptr) {
        log::Error("yard: no special mission is titled \"{}\"; the yard stays as it is", missionTitle);
        return;
    }
    const core::GameManager* game = core::GameManager::Instance();
    const int map = game != nullptr ? game->Flow().ActiveMapId() : 0;
    // The spot list holds the spots of all maps, so it is narrowed by map id; otherwise the
    // trailer could appear in a yard the player is not in.
    std::vector<TrailerSpawnerBehaviour*> spots;
    for (TrailerSpawnerBehaviour* spot : trailers->trailerSpawners)
        if (spot != nullptr && spot->mapId == map) spots.push_back(spot);
    if (spots.empty()) {
        log::Error("yard: map {} has no trailer spot for the special mission", map);
        return;
    }
    // The pick is used as an index, so the upper bound has to be exclusive: three spots give 0, 1
    // or 2. Without a random source the first spot is taken.
    const int pick = Random::HasInstance() ? Random::Instance()->Range(0, static_cast<int>(spots.size())) : 0;
    std::shared_ptr<TrailerData> record = spots[static_cast<std::size_t>(pick)]->SpawnTrailer(*mission);
    if (record == nullptr) return;
    if (record->controllerComp != nullptr)
        record->controllerComp->SpawnSpecialTrailerItems(mission->specialLayout);
    // In order: this trailer is attachable, it is not yet active, and the others are to be changed
    // too, to not attachable.
    trailers->SetTrailerAttachablity(*record, true, false, true, false);
    isWaitingForSpecialMission = true;
}

core::YardTrailerSeam* YardDepotManager::GetActiveTrailer() {
    TrailersManager* trailers = TrailersManager::Instance();
    return trailers != nullptr ? trailers->GetActiveTrailer() : nullptr;
}

void YardDepotManager::HighlightYard() {
    const YardSite* yard = ActiveYard();
    if (yard == nullptr || yard->yardCenterPoint == nullptr) return;
    onYardHighlightChanged.Raise(true, yard->yardCenterPoint, yard->markerColor);
    yard->yardCenterPoint->gameObject().SetActive(true);
}

// Raises the event even when the active map has no yard, with a null centre and a zero colour, so
// listeners must accept a null Transform when the flag is false.
void YardDepotManager::RemoveHighlightYard() {
    const YardSite* yard = ActiveYard();
    Transform* centre = yard != nullptr ? yard->yardCenterPoint : nullptr;
    onYardHighlightChanged.Raise(false, centre, yard != nullptr ? yard->markerColor : glm::vec4(0.0f));
    if (centre != nullptr) centre->gameObject().SetActive(false);
}

// The comparison is strict and the distance includes height: with a threshold of 90, a point
// exactly 90 m away is not close.
bool YardDepotManager::AmICloseToYard(const Transform& me) const {
    const YardSite* yard = ActiveYard();
    if (yard == nullptr || yard->yardCenterPoint == nullptr) return false;
    return glm::distance(me.position(), yard->yardCenterPoint->position()) < yard->yardProximityThreshold;
}

bool YardDepotManager::IsVehicleCloseToYard() const {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
    Transform* at = truck != nullptr ? truck->VehicleTransform() : nullptr;
    return at != nullptr && AmICloseToYard(*at);
}

void YardDepotManager::GotoYard() {
    // At start-up no map is shown yet, and the showroom stands in the active map's yard.
    if (core::GameManager* game = core::GameManager::Instance()) {
        const int map = game->Flow().ActiveMapId();
        const bool known = map >= 0 && map < static_cast<int>(game->config.mapObjects.size());
        GameObject* root = known ? game->config.mapObjects[static_cast<std::size_t>(map)] : nullptr;
        // An inactive map root is the sign that the map is not shown; a map already on screen is
        // not set again.
        if (root != nullptr && !root->activeSelf()) game->Flow().SetMap(map);
    }
    const core::VehicleManagerScreensSeam* roster = core::VehicleManagerScreensSeam::Instance();
    ShowModel(roster != nullptr ? roster->ActiveVehicleIndex() : 0);
    if (auto* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::TruckSelect, true);
    if (auto* camera = core::CameraManagerSeam::Instance()) camera->SetCameraMode(core::CameraMode::Menu);
    if (auto* game = core::GameManager::Instance()) game->Flow().PauseWithDelay();
}

void YardDepotManager::LeaveYard() {
    HideAllModels();
    const PreferenceStore* prefs = PreferenceStore::Instance();
    const int angle = prefs != nullptr ? prefs->GetInt(kCameraAngleKey, 0) : 0;
    core::CameraManagerSeam* camera = core::CameraManagerSeam::Instance();
    if (camera != nullptr) camera->SetCameraAngle(angle, false);
    // The state is read only after the pause is lifted. Outside InMap the camera mode is left as
    // it is.
    core::GameManager* game = core::GameManager::Instance();
    if (game != nullptr) game->Flow().SetPausedState(false);
    if (camera != nullptr && game != nullptr && game->Flow().State() == core::GameState::InMap)
        camera->SetCameraMode(core::CameraMode::Ingame);
}

// Hiding comes first, so an index out of range or an empty slot ends with no model shown. A yard's
// own list replaces the shared one and is not merged with it: with two yard models, index 3 shows
// nothing even if the shared list is longer.
void YardDepotManager::ShowModel(int vehicleIndex) {
    HideAllModels();
    const YardSite* yard = ActiveYard();
    const std::vector<GameObject*>& models =
        yard != nullptr && !yard->truckModels.empty() ? yard->truckModels : truckModels;
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(models.size())) return;
    if (GameObject* model = models[static_cast<std::size_t>(vehicleIndex)]) model->SetActive(true);
}

// Goes through all yards, not just the active one, because the model on show may belong to a map
// that was active earlier.
void YardDepotManager::HideAllModels() {
    for (GameObject* model : truckModels)
        if (model != nullptr) model->SetActive(false);
    for (const YardSite& yard : yards)
        for (GameObject* model : yard.truckModels)
            if (model != nullptr) model->SetActive(false);
}

}  // namespace hv::driving
