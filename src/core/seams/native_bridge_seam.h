#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// Haptics and toasts of the phone's native side.
class NativeBridgeSeam : public WorldInstance<NativeBridgeSeam> {
public:
    virtual ~NativeBridgeSeam() = default;
    virtual void HapticTap(int strength, bool respectSystemSetting) = 0;
    virtual void ShowToast(std::string_view text, float seconds) = 0;
};

}  // namespace hv::core
