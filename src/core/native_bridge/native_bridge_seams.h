#pragma once

#include "core/game/game_context.h"
#include "core/seams/native_bridge_seam.h"
#include "engine/core/component.h"

namespace hv::services {
class NativeBridge;
}

namespace hv::core {

// Puts the desktop's native bridge behind the interface the buttons, the game manager and the input
// manager already call, so their haptic taps rumble a controller and their toasts appear on screen.
class NativeBridgeSeams : public Component, public NativeBridgeSeam {
public:
    void Configure(services::NativeBridge* bridge) { bridge_ = bridge; }
    void Awake() override;
    void OnDestroy() override;

    // `strength` is the phone's 0..1 scale (1: the strongest tap).
    void HapticTap(int strength, bool respectSystemSetting) override;
    void ShowToast(std::string_view text, float seconds) override;
    int Density() const override;

private:
    ManagerRegistration registration_;
    services::NativeBridge* bridge_ = nullptr;
};

}  // namespace hv::core
