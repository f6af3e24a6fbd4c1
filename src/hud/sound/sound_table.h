#pragma once

#include <filesystem>

namespace hv {
class World;
}

namespace hv::hud {

class SoundManager;

// Creates the "SoundManager" object with one flat (non-spatial) source per sound, each loaded from
// soundsDir/<name>.wav. A clip that is missing or unreadable is logged and its source stays silent, so
// the game runs on without it.
SoundManager& AddSoundManager(World& world, const std::filesystem::path& soundsDir);

}  // namespace hv::hud
