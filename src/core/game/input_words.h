#pragma once

#include <string_view>

namespace hv::core {

// A touchscreen is attached. Without one the player drives with keys or a controller: the game asks no
// touch-layout questions and its texts name keys instead of taps.
bool TouchScreenPresent();

// The text for the device in the player's hands.
std::string_view TouchOrKeys(std::string_view touchText, std::string_view keysText);

}  // namespace hv::core
