#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiImage;
class UiButton;
}  // namespace hv::ui

namespace hv::core {

class ScreenOptionHighlightHandler;

// Where a screen shows a house ad: the slot (1 square, 2 tall) and which of the slot's ads (0 the main
// one, 1.. the back-screen ones). The house-ad layer puts its view beside it at assembly; until then
// the spot shows nothing and taps on it do nothing.
class HouseAdSpot : public Component {
public:
    int slot = 1;
    int offset = 0;
    ui::UiImage* picture = nullptr;  // hidden (disabled) until a picture is on show
    ui::UiButton* button = nullptr;
    ScreenOptionHighlightHandler* highlight = nullptr;  // the screen's controller navigation, if any
    int buttonIndex = -1;                               // this spot's entry in it
};

// Every house-ad spot under `root`, in tree order.
std::vector<HouseAdSpot*> FindHouseAdSpots(GameObject& root);

}  // namespace hv::core
