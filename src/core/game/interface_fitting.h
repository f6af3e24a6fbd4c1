#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/platform/device_info.h"

namespace hv {
class Component;
}  // namespace hv

namespace hv::core {

class SmartBannerSizeMatcherSeam;

// Fits the interface to the screen: the safe area inside the display's cut-outs, moved clear of a
// banner when one is up, re-laid out over a few frames, and watched for the device turning.
class InterfaceFitting {
public:
    explicit InterfaceFitting(Component& host) : host_(host) {}
    InterfaceFitting(const InterfaceFitting&) = delete;
    InterfaceFitting& operator=(const InterfaceFitting&) = delete;

    // Finds the banner size matchers of the scene (Awake) and starts the orientation watch (Start).
    void FindBannerMatchers();
    void Start();

    void UpdateSafeArea(float avoidTopBanner, float avoidBottomBanner);
    void ResizeSafeAreaToAvoidBanner();
    void ResizeSafeAreaToCoverBannerArea() { UpdateSafeArea(0.0f, 0.0f); }
    void ForceUIReload(bool isIngameReload, bool notchedUIReload);
    // The insets applied by the last UpdateSafeArea (left, right, top, bottom), after clamping.
    glm::vec4 LastSafeAreaInsets() const { return lastInsets_; }
    bool IsReloadingUI() const { return isReloadingUI_; }

private:
    Routine ReloadUIRoutine(bool notchedUIReload);
    Routine OrientationWatchRoutine();

    Component& host_;
    std::vector<SmartBannerSizeMatcherSeam*> smartBannerMatchers_;
    glm::vec4 lastInsets_{0.0f};
    bool isReloadingUI_ = false;
    DeviceOrientation lastOrientation_ = DeviceOrientation::Unknown;
};

}  // namespace hv::core
