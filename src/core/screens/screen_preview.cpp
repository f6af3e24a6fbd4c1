/*
 * Builds the interface in a world and leaves one named screen showing, with a backdrop image
 * standing in for the game. The name is checked first, so a wrong one returns an error before
 * anything is added to the world. Screens that belong over the game are shown on top of Ingame,
 * the others alone.
 */
#include "core/screens/screen_preview.h"

#include "core/screens/cover_image.h"
#include "core/screens/interface_theme.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {
namespace {

bool DrawsOverGame(ScreenType type) {
    switch (type) {
        case ScreenType::Pause:
        case ScreenType::OutOfFuel:
        case ScreenType::LevelCompleted:
        case ScreenType::Backscreen:
        case ScreenType::ClickLock:
        case ScreenType::Rating:
        case ScreenType::ControlSelect:
        case ScreenType::LRHandedScreen:
            return true;
        default:
            return false;
    }
}

// What the game world would show behind the interface.
void AddWorldStandIn(World& world) {
    GameObject& o = world.CreateObject("preview world");
    auto& canvas = o.AddComponent<ui::UiCanvas>();
    canvas.sortOrder = -100;
    o.AddComponent<ui::UiRect>().placement = ui::RectPlacement::Fill();
    auto& image = o.AddComponent<ui::UiImage>();
    image.sprite = SceneBackdropSprite();
    image.raycastTarget = false;
    o.AddComponent<CoverImage>();
}

}  // namespace

bool ShowScreenPreview(World& world, const std::filesystem::path& contentDir, std::string_view screenName,
                       std::string& error) {
    const auto type = ScreenTypeFromName(screenName);
    // Unknown has a row in the screen table, so the lookup finds its name and it has to be turned
    // away separately.
    if (!type || *type == ScreenType::Unknown) {
        error = "unknown screen '" + std::string(screenName) + "'; the screens are:";
        for (const ScreenInfo& info : AllScreens())
            if (info.type != ScreenType::Unknown) error += " " + std::string(info.name);
        return false;
    }
    AddWorldStandIn(world);
    ScreenManager& screens = BuildInterface(world, LoadScreensLogged(contentDir));
    if (DrawsOverGame(*type)) screens.SetScreen(ScreenType::Ingame, true);
    // Pause keeps the Ingame screen from the line above active beneath it, while Menu closes all
    // other panels first.
    screens.SetScreen(*type, !DrawsOverGame(*type));
    return true;
}

}  // namespace hv::core
