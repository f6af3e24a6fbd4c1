#pragma once

#include "app/app_options.h"

namespace hv {
class World;
}

namespace hv::app {

// Creates the scene objects the game starts with: service helpers, then the game's managers.
void AssembleGameScene(World& world, const AppOptions& options);

}  // namespace hv::app
