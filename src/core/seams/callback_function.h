#pragma once

#include <functional>

namespace hv::core {

// What an answer button of a radio message or a popup calls; empty means "just close".
using CallbackFunction = std::function<void()>;

}  // namespace hv::core
