#pragma once

namespace hv::driving {

// True while the in-game screen is up. Without a screen manager in the scene (tools, tests, bare
// headless runs) a map being played counts as in game.
bool IsIngameScreenShown();

}  // namespace hv::driving
