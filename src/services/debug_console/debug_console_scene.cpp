/*
 * Builds one object carrying both the console and the developer prompt, configures them from the
 * data folder and wires the activator's press to the prompt. The console gets no screenshot writer
 * here, so its screenshots yield an empty path until SetScreenshotWriter supplies one.
 */
#include "services/debug_console/debug_console_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "services/debug_console/debug_console.h"
#include "services/debug_console/developer_prompt.h"

namespace hv::debug_console {

DebugConsoleObjects AddDebugConsole(World& world, const std::filesystem::path& dataDir,
                                    GameObject* activator) {
    DebugConsoleObjects out;
    GameObject& root = world.CreateObject("Debug console");
    out.console = &root.AddComponent<DebugConsole>();
    out.console->Configure(LoggerSettings{}, dataDir, nullptr);
    out.prompt = &root.AddComponent<DeveloperPrompt>();
    out.prompt->Configure(DeveloperPasswords::Load(dataDir));
    if (activator != nullptr) {
        // The title takes presses without looking like a button.
        if (auto* graphic = activator->GetComponentInChildren<ui::UiGraphic>(true))
            graphic->raycastTarget = true;
        // A button already on the widget is reused. The handler keeps a plain pointer to the
        // prompt, so the prompt must live as long as the button can be pressed.
        auto* button = activator->GetComponent<ui::UiButton>();
        if (button == nullptr) button = &activator->AddComponent<ui::UiButton>();
        DeveloperPrompt* prompt = out.prompt;
        (void)button->onClick.Subscribe([prompt] { prompt->OnClick(); });
    }
    return out;
}

}  // namespace hv::debug_console
