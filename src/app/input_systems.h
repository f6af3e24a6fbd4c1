#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui_system.h"

namespace hv {
class InputState;
class Platform;
class World;
}  // namespace hv

namespace hv::app {

// The --input script every entry point plays, read once the same way: no path gives no script; a
// script that cannot be read is logged and `ok` turns false, so the run stops instead of playing
// without it.
std::optional<InputScript> LoadInputScriptLogged(const std::string& path, bool& ok);

// The input side of a run, registered in the order it must run each frame: the real devices (only in a
// real window), then the input frame system (script values, press edges), then the interface, which
// routes this frame's pointers to its widgets. Removed again when the run ends.
class InputSystems {
public:
    InputSystems(World& world, InputState& input, Platform& platform, std::optional<InputScript> script = {});
    ~InputSystems();
    InputSystems(const InputSystems&) = delete;
    InputSystems& operator=(const InputSystems&) = delete;

private:
    World& world_;
    std::unique_ptr<EngineSystem> devices_;
    InputFrameSystem inputFrame_;
    ui::UiSystem interface_;
};

}  // namespace hv::app
