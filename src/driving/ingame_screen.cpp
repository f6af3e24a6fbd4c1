/*
 * Asks the screen manager first and takes its answer as final; the game state decides only when
 * there is none, and without a game manager the result is false.
 */
#include "driving/ingame_screen.h"

#include "core/game/game_manager.h"
#include "core/seams/screen_manager_seam.h"

namespace hv::driving {

bool IsIngameScreenShown() {
    if (const core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        return screens->IsIngame();
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->Flow().State() == core::GameState::InMap;
}

}  // namespace hv::driving
