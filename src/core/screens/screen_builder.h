#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/screens/screen_definition.h"

namespace hv {
class GameObject;
class Transform;
class World;
}  // namespace hv

namespace hv::core {

class ScreenManager;

// Builds one screen's objects under `parent`, hidden. Buttons get a UI button and a ButtonHandler with the
// definition's action; navigable screens get a ScreenOptionHighlightHandler over their buttons in order.
GameObject& BuildScreen(World& world, Transform& parent, const ScreenDef& def);

// The whole interface: a canvas scaled from the reference size, the safe-area panel, every screen (from
// the definitions, or the built-in stand-in for a screen without one) and the screen manager on the canvas.
ScreenManager& BuildInterface(World& world, const std::vector<ScreenDef>& screens);

// Loads content/screens, logs every problem with its file and path, and returns what can be shown.
std::vector<ScreenDef> LoadScreensLogged(const std::filesystem::path& contentDir);

// One widget (and its children) under `parent`, for screens that add widgets from game data at runtime.
GameObject& BuildWidgetUnder(World& world, Transform& parent, const WidgetDef& def);

// The first object below `root` with that name, active or not.
GameObject* FindWidget(GameObject& root, std::string_view name);

}  // namespace hv::core
