#pragma once

#include <string_view>

#include "engine/core/routine.h"

namespace hv {
class World;
}

namespace hv::app {

// Taps the shown on-screen button that does `action` (a button action name such as "RepairTrailer") as
// a finger would: a touch goes down on the button's centre one frame and lifts the next. `tapped` stays
// false when no such button is shown.
bool ButtonShown(const World& world, std::string_view action);
Routine TapButton(World& world, std::string_view action, bool* tapped);

}  // namespace hv::app
