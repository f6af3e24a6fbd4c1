/*
 * Holds one fixed row per screen type, with its content name, analytics name and banner rule, and
 * looks rows up by type or by name. The rows live as long as the program, so the spans and
 * references handed out stay valid.
 */
#include "core/screens/screen_table.h"

#include <array>

namespace hv::core {
namespace {

// Unknown must stay last, because InfoOf falls back to the final row. Keep the array size equal to
// the number of rows: a larger one would append zeroed rows with empty names and break that
// fallback.
constexpr std::array<ScreenInfo, 16> kScreens{{
    {ScreenType::Loading, "Loading", "Loading", BannerRule::ShowBottom},
    {ScreenType::Menu, "Menu", "Main Menu", BannerRule::ShowBottom},
    {ScreenType::Ingame, "Ingame", "Ingame", BannerRule::ShowTopInGame},
    {ScreenType::Pause, "Pause", "Pause", BannerRule::ShowBottom},
    {ScreenType::Backscreen, "Backscreen", "Backscreen", BannerRule::HideOverlay},
    {ScreenType::ControlSelect, "ControlSelect", "Control Select", BannerRule::HideOverlay},
    {ScreenType::OutOfFuel, "OutOfFuel", "Out of Fuel", BannerRule::Unchanged},
    {ScreenType::LevelSelect, "LevelSelect", "Level Selection", BannerRule::ShowBottom},
    {ScreenType::TruckSelect, "BikeSelect", "Bike Selection", BannerRule::HideOverlay},
    {ScreenType::AdPersonalisation, "AdPersonalisation", "Unknown Screen", BannerRule::Hide},
    {ScreenType::LRHandedScreen, "LRHandedScreen", "Unknown Screen", BannerRule::Hide},
    {ScreenType::Options, "Options", "Options", BannerRule::Hide},
    {ScreenType::LevelCompleted, "LevelCompleted", "Unknown Screen", BannerRule::Hide},
    {ScreenType::ClickLock, "ClickLock", "Unknown Screen", BannerRule::Hide},
    {ScreenType::Rating, "Rating", "Unknown Screen", BannerRule::Hide},
    {ScreenType::Unknown, "Unknown", "Unknown Screen", BannerRule::Hide},
}};

}  // namespace

std::span<const ScreenInfo> AllScreens() {
    return kScreens;
}

const ScreenInfo& InfoOf(ScreenType type) {
    for (const ScreenInfo& info : kScreens)
        if (info.type == type) return info;
    return kScreens.back();  // a value with no screen is treated like Unknown
}

// The match is exact and case-sensitive against the name column, so TruckSelect is found only as
// "BikeSelect".
std::optional<ScreenType> ScreenTypeFromName(std::string_view name) {
    for (const ScreenInfo& info : kScreens)
        if (info.name == name) return info.type;
    return std::nullopt;
}

}  // namespace hv::core
