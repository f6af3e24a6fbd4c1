#pragma once

namespace hv::hud {

// Whether the in-game screen shows; without a screen manager the HUD counts as showing, so a scene
// built without menus (tools, tests) still runs its notices and labels.
bool IsIngameScreenShowing();

// A centred notice or a radio message is on screen.
bool IsIngameNoticeVisible();
bool IsRadioMessageVisible();

}  // namespace hv::hud
