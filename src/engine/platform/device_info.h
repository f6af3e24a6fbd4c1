#pragma once

#include "engine/core/static_instance.h"

namespace hv {

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// Pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// What the game asks of the device beyond window and input: the screen's safe area, orientation,
// network reachability and power behaviour.
class DeviceInfo : public StaticInstance<DeviceInfo> {
public:
    virtual ~DeviceInfo() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The part of the screen no notch or rounded corner covers; the navigation bar is not avoided.
    virtual ScreenRect SafeArea() const = 0;
    // Dots per inch of the screen; 0 when the system cannot tell.
    virtual float ScreenDpi() const { return 0.0f; }
    virtual DeviceOrientation Orientation() const = 0;
    virtual bool IsInternetReachable() const = 0;

    virtual void SetScreenNeverSleeps(bool neverSleeps) = 0;
    virtual void SetRunInBackground(bool run) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

}  // namespace hv
