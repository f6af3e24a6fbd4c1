/*
 * Turns the device's safe area into four insets, as fractions of the screen, hands them to the
 * interface root and then re-lays the interface out in a coroutine. Start applies the area once
 * without a banner and launches an endless orientation watch. When the watch meets a new landscape
 * orientation it goes through the banner check, which ends in the same inset calculation. Each
 * applied safe area starts a reload routine, which spreads its work over several frames.
 */
#include <algorithm>

#include <fmt/format.h>

#include "core/game/interface_fitting.h"
#include "core/screens/interface_root.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/ui_layout_seam.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace hv::core {
namespace {

// Two opposite insets at this limit still leave 40% of the screen for the interface.
constexpr float kMaxInset = 0.3f;
constexpr float kBannerHeightFraction = 0.1f;
// Held to show the safe-area numbers on screen, for checking a new device.
constexpr const char* kSafeAreaDebugKey = "key_n";

}  // namespace

// Raw pointers are kept here, so ReloadUIRoutine tests each one for null and destruction before
// using it.
void InterfaceFitting::FindBannerMatchers() {
    smartBannerMatchers_ = host_.world().FindObjectsOfType<SmartBannerSizeMatcherSeam>(true);
}

void InterfaceFitting::Start() {
    UpdateSafeArea(0.0f, 0.0f);
    host_.StartRoutine(OrientationWatchRoutine());
}

// With no device or a zero screen size nothing changes: the last insets stay and no reload starts.
void InterfaceFitting::UpdateSafeArea(float avoidTopBanner, float avoidBottomBanner) {
    const DeviceInfo* device = DeviceInfo::Instance();
    if (device == nullptr) return;
    const ScreenRect area = device->SafeArea();
    const float w = static_cast<float>(device->ScreenWidth());
    const float h = static_cast<float>(device->ScreenHeight());
    if (w <= 0.0f || h <= 0.0f) return;
    // On a screen 2000 wide, an area with x 100 and width 1800 gives left 0.05 and right 1 -
    // 1900/2000 = 0.05. Heights count from the bottom edge, so area.y feeds the bottom inset.
    float left = area.x / w;
    float right = 1.0f - (area.x + area.width) / w;
    float bottom = area.y / h + avoidBottomBanner;
    float top = 1.0f - (area.y + area.height) / h + avoidTopBanner;

    // The toast shows the insets before clamping, so an oversized value can still be read off the
    // screen.
    if (const InputState* input = InputState::Instance();
        input != nullptr && input->GetButton(kSafeAreaDebugKey)) {
        if (NativeBridgeSeam* bridge = NativeBridgeSeam::Instance())
            bridge->ShowToast(fmt::format("{}/{}/{}/{} - {}/ {}/{}/{} - {}/{}", left, right, top, bottom,
                                          area.x, area.x + area.width, area.y, area.y + area.height, w, h),
                              5.0f);
    }

    // The banner share is already included here: a 0.25 cut-out plus a 0.1 banner ends up as 0.3,
    // not 0.35.
    const auto clamp = [](float v) { return std::clamp(v, 0.0f, kMaxInset); };
    left = clamp(left);
    right = clamp(right);
    top = clamp(top);
    bottom = clamp(bottom);
    lastInsets_ = {left, right, top, bottom};
    // The panel takes anchors measured from the left and bottom, so a right inset of 0.05 becomes
    // 0.95.
    if (InterfaceRoot* ui = InterfaceRoot::Instance())
        ui->AnchorSafeAreaPanel(left, bottom, 1.0f - right, 1.0f - top);
    ForceUIReload(false, true);
}

void InterfaceFitting::ResizeSafeAreaToAvoidBanner() {
    const AdManagerSeam* ads = AdManagerSeam::Instance();
    if (ads == nullptr || !ads->bannerWantedVisible(0)) {
        UpdateSafeArea(0.0f, 0.0f);
        return;
    }
    const ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (screens == nullptr) return;
    switch (screens->BannerPos()) {
        case BannerPosition::Bottom:
            UpdateSafeArea(0.0f, kBannerHeightFraction);
            break;
        case BannerPosition::Top:
            UpdateSafeArea(kBannerHeightFraction, 0.0f);
            break;
        // Any other banner position leaves the current insets as they are.
        default:
            break;
    }
}

// Only the second flag has an effect: when true, the banner matchers are not updated.
void InterfaceFitting::ForceUIReload(bool, bool notchedUIReload) {
    host_.StartRoutine(ReloadUIRoutine(notchedUIReload));
}

Routine InterfaceFitting::ReloadUIRoutine(bool notchedUIReload) {
    isReloadingUI_ = true;
    co_await NextFrame{};
    if (!notchedUIReload)
        for (SmartBannerSizeMatcherSeam* matcher : smartBannerMatchers_)
            if (matcher != nullptr && !matcher->isDestroyed()) matcher->ForceUpdate();
    co_await NextFrame{};
    if (InterfaceRoot* ui = InterfaceRoot::Instance()) {
        ui->UpdateRootScale();
        ui->RefreshSafeAreaPanel();
    }
    co_await NextFrame{};
    // One child per frame keeps a re-layout from costing a visible hitch.
    for (int i = 0;; ++i) {
        // Root and child count are read anew on each pass, because either may change while the
        // routine waits for a frame.
        InterfaceRoot* ui = InterfaceRoot::Instance();
        if (ui == nullptr || i >= ui->SafeAreaChildPanelCount()) break;
        ui->RelayoutChildPanel(i);
        co_await NextFrame{};
        if (InterfaceRoot* again = InterfaceRoot::Instance();
            again != nullptr && i < again->SafeAreaChildPanelCount())
            again->RelayoutPanelsBelowChild(i);
        co_await NextFrame{};
    }
    if (InterfaceRoot* ui = InterfaceRoot::Instance()) ui->ResetAndUpdateAllAnchors();
    co_await NextFrame{};
    // The click lock is left alone: the re-layout never shows one, so any lock up now belongs to a wait
    // that is still going on (consent, an ad, the review flow, a reward check). Releasing it here took the
    // lock away on every screen change, before its skip control could appear, and the owner's own release
    // later popped a lock it had not shown.
    isReloadingUI_ = false;
}

Routine InterfaceFitting::OrientationWatchRoutine() {
    for (;;) {
        const DeviceInfo* device = DeviceInfo::Instance();
        const DeviceOrientation orientation =
            device != nullptr ? device->Orientation() : DeviceOrientation::Unknown;
        const bool landscape = orientation == DeviceOrientation::LandscapeLeft ||
                               orientation == DeviceOrientation::LandscapeRight;
        // lastOrientation_ starts as Unknown, so the first landscape reading counts as a change
        // too.
        if (landscape && orientation != lastOrientation_) {
            // The orientation stored is the one seen before the wait, so a turn made during these
            // two seconds is picked up by a later pass.
            co_await WaitForSecondsRealtime{2.0f};
            lastOrientation_ = orientation;
            ResizeSafeAreaToAvoidBanner();
        }
        co_await WaitForSecondsRealtime{0.5f};
    }
}

}  // namespace hv::core
