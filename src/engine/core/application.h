#pragma once

#include <atomic>
#include <filesystem>
#include <string>

namespace hv {

// Process-wide application settings the game may ask for and the platform honours.
struct Application {
    // Frames per second the game asks for; the platform caps presentation at this rate.
    static inline int targetFrameRate = 60;
    // When false the platform keeps the screen from sleeping.
    static inline bool allowScreenSleep = true;
    // The app's persistent data folder (preference store, logs, downloaded files).
    static inline std::filesystem::path persistentDataPath;
    // Read-only game content (maps, trucks, screens, sounds).
    static inline std::filesystem::path contentPath;

    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline std::atomic<bool> quitRequested_{false};
};

}  // namespace hv
