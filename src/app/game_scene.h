#pragma once

#include "app/app_options.h"
#include "app/world/world_builder.h"
#include "core/content/content_defs.h"
#include "hud/hud_scene.h"

namespace hv {
class World;
}

namespace hv::app {

// What the scene assembly made, for the app to reach after start-up.
struct GameScene {
    BuiltWorld world;
    hud::HudObjects hud;
};

// Creates the scene objects the game starts with: service helpers, the game's managers and the maps
// built from content, handed to the managers that own them. The physics world must exist already.
GameScene AssembleGameScene(World& world, const AppOptions& options, const content::LoadedContent& content);

}  // namespace hv::app
