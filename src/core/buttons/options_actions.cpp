#include "core/buttons/options_actions.h"

#include "core/buttons/button_handler.h"
#include "core/screens/absent_manager_log.h"
#include "core/seams/options_screen_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/log.h"

namespace hv::core {
namespace {

// The screen the options were opened from. Only the menu and the pause screen open them; anything else
// goes back to the menu.
ScreenType returnScreen = ScreenType::Menu;

OptionsScreenSeam* Options() {
    OptionsScreenSeam* options = OptionsScreenSeam::Instance();
    if (options == nullptr) NoteAbsent("OptionsScreen", "the options");
    return options;
}

void OpenOptions() {
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (screens == nullptr) {
        NoteAbsent("ScreenManager", "SetScreen");
        return;
    }
    returnScreen = screens->IsScreenActive(ScreenType::Pause) ? ScreenType::Pause : ScreenType::Menu;
    // The screen underneath is hidden rather than closed with the rest, so the in-game screen under a
    // pause stays as it is.
    screens->HideScreen(returnScreen);
    screens->SetScreen(ScreenType::Options, false);
}

}  // namespace

bool CloseOptionsScreen() {
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (screens == nullptr || !screens->IsScreenActive(ScreenType::Options)) return false;
    if (OptionsScreenSeam* options = OptionsScreenSeam::Instance()) options->Closed();
    screens->HideScreen(ScreenType::Options);
    screens->SetScreen(returnScreen, false);
    return true;
}

bool RunOptionsAction(ButtonHandler& button) {
    switch (button.buttonActionType) {
        case ButtonType::ShowOptions:
            OpenOptions();
            return true;
        case ButtonType::OptionsBack:
            CloseOptionsScreen();
            return true;
        case ButtonType::OptionsAdjust:
            if (OptionsScreenSeam* options = Options())
                options->StepSetting(button.intPassParameter / 2, button.intPassParameter % 2 == 1);
            return true;
        case ButtonType::OptionsRebind:
            if (OptionsScreenSeam* options = Options()) options->BeginRebind(button.intPassParameter);
            return true;
        case ButtonType::OptionsResetBindings:
            if (OptionsScreenSeam* options = Options()) options->ResetBindings();
            return true;
        default:
            return false;
    }
}

}  // namespace hv::core
