#include "app/in_process_game.h"

#include "app/app_options.h"
#include "app/game_scene.h"
#include "app/world/world_builder.h"
#include "core/content/content_loader.h"
#include "core/game/game_manager.h"
#include "engine/audio/audio_device_factory.h"
#include "engine/core/application.h"

namespace hv::app {

InProcessGame::InProcessGame(int map, std::uint64_t seed, const std::filesystem::path& contentDir,
                             const std::filesystem::path& dataDir, bool traffic)
    : random(seed), audio(CreateAudioDevice(false)) {
    Application::contentPath = contentDir;
    Application::persistentDataPath = dataDir;
    world.time().fixedDeltaTime = world.fixedStep().Step();
    world.AddSystem(&inputFrame);
    world.AddSystem(&interface);
    world.AddSystem(&audio);
    content::ContentIssues issues;
    content = content::LoadContent(Application::contentPath, issues);
    physics = CreateGamePhysics(world, content.physicsLayers);
    AppOptions options;
    options.headless = true;
    options.noRender = true;
    options.map = map;
    options.traffic = traffic;
    AssembleGameScene(world, options, content);
    if (map == kNoMap) {
        for (int f = 0; f < 5; ++f) Frame();
        return;
    }
    // The level-enter routine: loading screen, traffic pre-fill, the truck put at the map's spawn.
    for (int f = 0; f < 900 && !InMap(); ++f) Frame();
    // The yard pauses the game on start-up and entering a map from the command line does not resume it;
    // resume as the player's button would.
    if (core::GameManager* game = core::GameManager::Instance()) game->Flow().SetPausedState(false);
    for (int f = 0; f < 30; ++f) Frame();
}

InProcessGame::~InProcessGame() {
    world.SendApplicationQuit();
    world.Clear();
    physics.reset();
    world.RemoveSystem(&audio);
    world.RemoveSystem(&interface);
    world.RemoveSystem(&inputFrame);
}

bool InProcessGame::InMap() {
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->Flow().State() == core::GameState::InMap;
}

}  // namespace hv::app
