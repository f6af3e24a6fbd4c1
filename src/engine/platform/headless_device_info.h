#pragma once

#include <optional>

#include "engine/platform/device_info.h"

namespace hv {

// A device with no notch, held in landscape; online unless told otherwise. Tests change the fields.
class HeadlessDeviceInfo : public DeviceInfo {
public:
    HeadlessDeviceInfo(int width, int height, bool online) : width(width), height(height), online(online) {}

    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    ScreenRect SafeArea() const override {
        return safeArea.value_or(ScreenRect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    }
    float ScreenDpi() const override { return dpi; }
    DeviceOrientation Orientation() const override { return orientation; }
    bool IsInternetReachable() const override { return online; }
    void SetScreenNeverSleeps(bool neverSleeps) override { screenNeverSleeps = neverSleeps; }
    void SetRunInBackground(bool run) override { runInBackground = run; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }

    int width;
    int height;
    bool online;
    std::optional<ScreenRect> safeArea;  // the whole screen when empty
    float dpi = 0.0f;                    // the platform's answer; 0 when it has none
    DeviceOrientation orientation = DeviceOrientation::LandscapeLeft;
    bool screenNeverSleeps = false;
    bool runInBackground = false;
    int targetFrameRate = 0;
};

}  // namespace hv
