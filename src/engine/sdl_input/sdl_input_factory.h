#pragma once

#include <memory>

#include "engine/core/engine_system.h"

namespace hv {

// Keyboard, mouse, touch and game controllers through SDL (see sdl_input_names.h for the names they
// write into InputState). Register it before the input frame system.
std::unique_ptr<EngineSystem> CreateSdlInputSystem();

}  // namespace hv
