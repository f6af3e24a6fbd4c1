#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace hv {

class World;

// What the app asks of the machine it runs on: events, a clock, presenting frames. The headless
// platform runs on a fixed clock with no window; the SDL platform opens a real window.
class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* PlatformName() const = 0;
    virtual bool IsHeadless() const = 0;
    // Handles window/device events; returns false once the user asked to quit.
    virtual bool PumpEvents(World& world) = 0;
    // Seconds since an arbitrary start, for the frame delta (the headless platform returns a fixed clock).
    virtual double Now() = 0;
    // Shows the frame just rendered and waits for the frame-rate cap.
    virtual void Present() {}
    // Writes the last rendered frame as PNG; false when nothing was rendered or the file could not be
    // written (the writer logs why).
    virtual bool SaveScreenshot(const std::filesystem::path& /*file*/) { return false; }
    // Whether frames are rendered that SaveScreenshot could write at all.
    virtual bool CanSaveScreenshots() const { return false; }
    // Dots per inch of the display the game shows on; 0 when the platform cannot tell.
    virtual float DisplayDpi() const { return 0.0f; }
};

}  // namespace hv
