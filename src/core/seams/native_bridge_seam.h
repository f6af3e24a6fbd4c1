#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// Haptics, toasts and the screen density of the phone's native side.
class NativeBridgeSeam : public WorldInstance<NativeBridgeSeam> {
public:
    virtual ~NativeBridgeSeam() = default;
    virtual void HapticTap(int strength, bool respectSystemSetting) = 0;
    virtual void ShowToast(std::string_view text, float seconds) = 0;
    // Dots per inch of the screen; 0 when unknown (callers fall back to 160).
    virtual int Density() const { return 0; }
};

}  // namespace hv::core
