#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hv {
class World;
}

namespace hv::core {

// Builds the whole interface from contentDir/screens into the world and shows one screen by its type
// name ("Menu", "Pause", "BikeSelect", ...; see the screen table) the way the game shows it: overlays
// over the in-game screen, with a painted stand-in for the world behind. Run kScreenPreviewFrames frames,
// then take the screenshot. False, with the known names in `error`, for a name that is no screen.
// Frames to run before the screenshot: the result screen's reward buttons appear after a second.
inline constexpr int kScreenPreviewFrames = 75;

bool ShowScreenPreview(World& world, const std::filesystem::path& contentDir, std::string_view screenName,
                       std::string& error);

}  // namespace hv::core
