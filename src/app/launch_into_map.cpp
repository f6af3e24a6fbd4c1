#include "app/launch_into_map.h"

#include "core/game/game_manager.h"
#include "engine/core/log.h"

namespace hv::app {

void LaunchIntoMap::Start() { StartRoutine(EnterAfterFirstFrame()); }

Routine LaunchIntoMap::EnterAfterFirstFrame() {
    co_await NextFrame{};
    core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr) {
        log::Error("--map {}: there is no game manager to enter the map with", mapId_);
        co_return;
    }
    if (mapId_ >= static_cast<int>(game->MapObjects.size())) {
        log::Error("--map {}: the game has {} maps", mapId_, game->MapObjects.size());
        co_return;
    }
    game->SetMap(mapId_);
    game->EnterGame();
}

}  // namespace hv::app
