#pragma once

#include <optional>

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
// built from content, handed to the managers that own them. The physics world must exist already, and
// `content` must outlive the World: a map's scenery is built from it when the map is first entered.
// Throws core::MissingManager when the scene lacks one of them.
GameScene AssembleGameScene(World& world, const AppOptions& options, const content::LoadedContent& content);

// The exit code of a game whose scene lacks a manager it cannot run without.
inline constexpr int kExitMissingManager = 4;

// Every manager a whole game needs (traffic is left out with --no-traffic) that `world` lacks is logged
// by name and thrown as one core::MissingManager; the game would otherwise run with their calls skipped.
void CheckRequiredManagers(const World& world);

// AssembleGameScene for the game's start: a missing manager is logged and gives no scene, so the game
// ends with kExitMissingManager rather than through an exception nobody catches.
std::optional<GameScene> StartGameScene(World& world, const AppOptions& options,
                                        const content::LoadedContent& content);

}  // namespace hv::app
