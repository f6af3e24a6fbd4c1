#include "app/launch_into_map.h"

#include "core/game/game_manager.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "engine/core/log.h"

namespace hv::app {

void LaunchIntoMap::Start() {
    StartRoutine(EnterAfterFirstFrame());
}

Routine LaunchIntoMap::EnterAfterFirstFrame() {
    co_await NextFrame{};
    // The yard opens with a pause that lands 0.2 s of real time later; entering before it lands
    // would leave the truck frozen on the map.
    if (core::YardDepotManagerScreensSeam::HasInstance()) co_await WaitForSecondsRealtime{0.25f};
    core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr) {
        log::Error("--map {}: there is no game manager to enter the map with", mapId_);
        co_return;
    }
    if (mapId_ >= static_cast<int>(game->config.mapObjects.size())) {
        log::Error("--map {}: the game has {} maps", mapId_, game->config.mapObjects.size());
        co_return;
    }
    game->Flow().SetMap(mapId_);
    game->Flow().EnterGame();
    if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
        yard->LeaveYard();
}

}  // namespace hv::app
