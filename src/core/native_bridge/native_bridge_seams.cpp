/*
 * Forwards haptic, toast and density calls to the configured bridge, and registers this component
 * as the native bridge seam in Awake until OnDestroy releases it.
 */
#include "core/native_bridge/native_bridge_seams.h"

#include <cmath>

#include "services/native_bridge/native_bridge.h"

namespace hv::core {

void NativeBridgeSeams::Awake() {
    registration_.KeepFirst<NativeBridgeSeam>(this);  // a second bridge leaves the first in charge
}

void NativeBridgeSeams::OnDestroy() {
    registration_.Release();
}

void NativeBridgeSeams::HapticTap(int strength, bool respectSystemSetting) {
    if (bridge_ != nullptr) bridge_->DoHapticFeedback(static_cast<float>(strength), !respectSystemSetting);
}

void NativeBridgeSeams::ShowToast(std::string_view text, float seconds) {
    // Rounds to the nearest whole second: 2.5 becomes 3 and 0.4 becomes 0.
    if (bridge_ != nullptr) bridge_->DisplayToastMessage(text, static_cast<int>(std::lround(seconds)));
}

int NativeBridgeSeams::Density() const {
    return bridge_ != nullptr ? bridge_->GetDensity() : 0;
}

}  // namespace hv::core
