#pragma once

#include <filesystem>

namespace hv {
class GameObject;
class World;
}  // namespace hv

namespace hv::debug_console {

class DebugConsole;
class DeveloperPrompt;

struct DebugConsoleObjects {
    DebugConsole* console = nullptr;
    DeveloperPrompt* prompt = nullptr;
};

// The hidden console (its screenshots go to `dataDir`) and the developer prompt, whose hidden button is
// the `activator` widget (the menu's title) when there is one; the accepted passwords come from the
// optional settings file in `dataDir`.
DebugConsoleObjects AddDebugConsole(World& world, const std::filesystem::path& dataDir,
                                    GameObject* activator);

}  // namespace hv::debug_console
