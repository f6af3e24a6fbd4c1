#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/seams/screen_manager_seam.h"

namespace hv::core {

// What showing a screen does to the banner ad.
enum class BannerRule {
    ShowBottom,     // load and show a smart banner at the bottom
    ShowTopInGame,  // load and show a smart banner at the top, displayed at once
    HideOverlay,    // hide, the screen draws over the game
    Hide,           // hide
    Unchanged,      // leave the banner as it is
};

struct ScreenInfo {
    ScreenType type;
    std::string_view name;           // the type's own name, as content files spell it
    std::string_view analyticsName;  // what analytics sees
    BannerRule banner;
};

// Every screen type, in index order.
std::span<const ScreenInfo> AllScreens();
const ScreenInfo& InfoOf(ScreenType type);
std::optional<ScreenType> ScreenTypeFromName(std::string_view name);

}  // namespace hv::core
