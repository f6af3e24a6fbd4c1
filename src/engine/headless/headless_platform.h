#pragma once

#include "engine/platform/platform.h"

namespace hv {

// No window, no devices: time advances by a fixed step per frame so runs repeat exactly.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double fixedDelta) : fixedDelta_(fixedDelta) {}
    const char* PlatformName() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    bool PumpEvents(World&) override { return !quitRequested_; }
    double Now() override { return frames_++ * fixedDelta_; }
    // No display: the nominal density at which one density-independent unit is one pixel.
    float DisplayDpi() const override { return 160.0f; }
    void RequestQuit() { quitRequested_ = true; }

private:
    double fixedDelta_;
    unsigned long long frames_ = 0;
    bool quitRequested_ = false;
};

}  // namespace hv
