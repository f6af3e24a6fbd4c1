#pragma once

namespace hv::core {

class ButtonHandler;

// The options screen's buttons; false when the button is not one of them.
bool RunOptionsAction(ButtonHandler& button);

// Leaves the options screen for the screen it was opened from (the menu or the pause screen); false
// when it is not showing. The back key and the screen's back button both come here.
bool CloseOptionsScreen();

}  // namespace hv::core
