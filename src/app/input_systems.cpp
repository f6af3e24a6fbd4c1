/*
 * Loads the scripted input and registers a run's input systems with the world. The constructor
 * adds them in the order they must run and the destructor takes them out again, so the world must
 * outlive this object.
 */
#include "app/input_systems.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

#if defined(HAULVANE_HAS_SDL_INPUT)
#include "engine/sdl_input/sdl_input_factory.h"
#endif

namespace hv::app {

// An empty result has two meanings, so callers must test `ok`: true means no script was asked for,
// false that loading failed.
std::optional<InputScript> LoadInputScriptLogged(const std::string& path, bool& ok) {
    ok = true;
    if (path.empty()) return std::nullopt;
    std::string error;
    std::optional<InputScript> script = InputScript::Load(path, error);
    if (!script) {
        log::Error("{}", error);
        ok = false;
    }
    return script;
}

InputSystems::InputSystems(World& world, InputState& input, Platform& platform,
                           std::optional<InputScript> script)
    : world_(world), inputFrame_(input, std::move(script)) {
#if defined(HAULVANE_HAS_SDL_INPUT)
    // Mouse, keyboard, touch and controllers only when there is a window to use them in.
    if (std::string_view(platform.PlatformName()) == "sdl") {
        devices_ = CreateSdlInputSystem();
        world_.AddSystem(devices_.get());
    }
#else
    (void)platform;
#endif
    world_.AddSystem(&inputFrame_);
    world_.AddSystem(&interface_);
}

// Unregisters in reverse order, before the members are destroyed, so the world is not left
// pointing at dead systems. `devices_` is null when no real window was used.
InputSystems::~InputSystems() {
    world_.RemoveSystem(&interface_);
    world_.RemoveSystem(&inputFrame_);
    if (devices_) world_.RemoveSystem(devices_.get());
}

}  // namespace hv::app
