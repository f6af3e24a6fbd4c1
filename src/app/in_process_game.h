#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/content/content_defs.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/static_instance.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_info.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/ui/ui_system.h"

namespace hv::app {

// The game as `haulvane --headless --no-render --map N` runs it, in this process, for tests and
// benchmarks that drive it frame by frame: its services, engine systems, physics and scene, with the map
// entered and the game resumed. Preferences stay in memory. With kNoMap nothing is entered: a few frames
// in, the first launch's screens are up.
class InProcessGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kNoMap = -1;

    InProcessGame(int map, std::uint64_t seed, const std::filesystem::path& contentDir,
                  const std::filesystem::path& dataDir, bool traffic = true);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // The game manager says the map is entered.
    static bool InMap();
    void Frame() { world.Frame(kFrame); }

    Random random;
    ScopedInstance<Random> randomScope{&random};
    InputState input;
    ScopedInstance<InputState> inputScope{&input};
    MemoryPreferenceStore prefs;
    ScopedInstance<PreferenceStore> prefsScope{&prefs};
    HeadlessDeviceInfo device{1280, 720, false};
    ScopedInstance<DeviceInfo> deviceScope{&device};
    // Before the World, so it outlives it: a map's scenery is built from it when the map is entered.
    content::LoadedContent content;
    World world;
    InputFrameSystem inputFrame{input};
    ui::UiSystem interface;
    AudioSystem audio;
    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace hv::app
