#include "app/game_scene.h"

#include "engine/core/world.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::app {

void AssembleGameScene(World& world, const AppOptions& /*options*/) {
    GameObject& services = world.CreateObject("Services");
    services.AddComponent<MainThreadDispatcher>();
}

}  // namespace hv::app
