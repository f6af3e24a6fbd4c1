#pragma once
// The phone's native side: haptic taps ("tap 2"), toasts (`toast "Text" 2s`) and a settable density.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/seams/native_bridge_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeNativeBridge : public core::NativeBridgeSeam, public CallLog {
public:
    using CallLog::CallLog;

    void HapticTap(int strength, bool) override { Note(fmt::format("tap {}", strength)); }
    void ShowToast(std::string_view text, float seconds) override {
        toasts.emplace_back(text);
        Note(fmt::format("toast \"{}\" {}s", text, seconds));
    }
    int Density() const override { return dpi; }

    std::vector<std::string> toasts;
    int dpi = 0;  // unknown
};

}  // namespace hv::test
