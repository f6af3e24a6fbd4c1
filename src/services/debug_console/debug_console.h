#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "services/debug_console/log_ring.h"
#include "services/debug_console/tap_code.h"

namespace hv {
class DevGui;
}
namespace hv::log {
class LogCaptureSink;
}

namespace hv::debug_console {

// The hidden debug console: keeps the game's recent log lines and, once the secret tap code is typed,
// draws them over the game with the engine's immediate-mode interface (nothing in a run without one).
class DebugConsole : public Component {
public:
    using ScreenshotWriter = std::function<bool(const std::filesystem::path&)>;

    void Configure(LoggerSettings settings, std::filesystem::path dataDir, ScreenshotWriter writer);
    void SetScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void ForceOpen() { isVisible_ = true; }
    bool isVisible() const { return isVisible_; }
    void Close();
    void Clear() { ring_.Clear(); }
    void Move() { buttonToggle_ = buttonToggle_ == 0 ? 288 : 0; }
    // Writes the last drawn frame to the data folder as DebugLogger_<random>.png; the file, or empty.
    std::filesystem::path TakeScreenshot();

    // A pointer released at (x, y from the bottom) on a screen of that size, while hidden.
    void PointerReleased(float x, float yFromBottom, float width, float height);
    LogRing& ring() { return ring_; }
    // Takes what the log captured since the last frame (Update does it too).
    void TakeCaptured();
    void Draw(DevGui& gui);

private:
    LogRing ring_;
    TapCode tapCode_;
    std::filesystem::path dataDir_;
    ScreenshotWriter screenshot_;
    std::shared_ptr<log::LogCaptureSink> capture_;
    int overlay_ = 0;
    int buttonToggle_ = 0;
    bool isVisible_ = false;
};

}  // namespace hv::debug_console
