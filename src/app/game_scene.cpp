#include "app/game_scene.h"

#include "core/core_scene.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::app {

void AssembleGameScene(World& world, const AppOptions& /*options*/) {
    GameObject& services = world.CreateObject("Services");
    services.AddComponent<MainThreadDispatcher>();
    core::AddCoreManagers(world, Application::contentPath);
}

}  // namespace hv::app
