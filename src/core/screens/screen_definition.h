#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/buttons/button_types.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {

enum class WidgetKind { Panel, Label, Button, Icon, HouseAd };

// The look of a panel or button; colours come from the interface theme.
enum class WidgetStyle { Card, Bar, Dim, Primary, Secondary, Danger, Round, Tile, Plain };

// How a button's icon and caption share it.
enum class IconPlacement { Left, Above, Only };

struct WidgetDef {
    WidgetKind kind = WidgetKind::Panel;
    std::string name;
    ui::RectPlacement placement = ui::RectPlacement::Fill();
    WidgetStyle style = WidgetStyle::Card;
    std::optional<glm::vec4> color;  // replaces the style's colour
    std::string text;                // with the interface markup
    float fontSize = 26.0f;          // reference pixels
    ui::HAlign align = ui::HAlign::Center;
    ui::VAlign verticalAlign = ui::VAlign::Middle;
    std::string icon;
    IconPlacement iconPlacement = IconPlacement::Left;
    // Buttons only.
    ButtonType action = ButtonType::GoMainMenu;
    EventType event = EventType::OnClick;
    int param = 0;
    bool haptic = true;
    bool navigable = true;  // controller navigation may land on it
    bool startsHidden = false;
    bool touchOnly = false;  // shown only while a touchscreen is attached
    // House ads only: the slot (1 square, 2 tall) and which of its ads (0 main, 1.. back-screen ones).
    int houseAdSlot = 1;
    int houseAdOffset = 0;
    std::vector<WidgetDef> children;
};

enum class Backdrop { None, Dim, Scene };

struct ScreenDef {
    ScreenType type = ScreenType::Unknown;
    std::string file;
    Backdrop backdrop = Backdrop::None;
    int startingSelection = 0;
    bool navigable = true;  // gets a controller highlight handler
    std::vector<WidgetDef> widgets;
};

}  // namespace hv::core
