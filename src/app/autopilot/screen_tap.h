#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace hv {
class World;
namespace ui {
class UiRect;
}
}  // namespace hv

namespace hv::app {

// Taps the shown on-screen button that does `action` (a button action name such as "RepairTrailer") as
// a finger would: a touch goes down on the button's centre one frame and lifts the next. `tapped` stays
// false when no such button is shown. With a parameter only the button passing it counts (the truck
// buttons pass their truck's index).
bool ButtonShown(const World& world, std::string_view action, std::optional<int> parameter = std::nullopt);
Routine TapButton(World& world, std::string_view action, bool* tapped,
                  std::optional<int> parameter = std::nullopt);
// Taps a control that carries no button action (the simulated advert's close) at its centre; `name`
// is for the log. `tapped` stays false when it is not on screen.
Routine TapControl(World& world, const ui::UiRect* rect, std::string name, bool* tapped);
// The actions of every button on screen now, each once.
std::vector<std::string> ShownButtonActions(const World& world);

// The answer buttons of the message popup and the radio message carry no button action: they are found
// by the object they sit in ("YesContainer", "NoContainer", "OkContainer").
bool AnswerShown(const World& world, std::string_view container);
Routine TapAnswer(World& world, std::string_view container, bool* tapped);

}  // namespace hv::app
