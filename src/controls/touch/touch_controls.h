#pragma once

#include <vector>

#include "core/game/game_context.h"
#include "core/seams/touch_controls_seam.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiButton;
class UiLabel;
class UiRect;
}  // namespace hv::ui

namespace hv::hud {
class AdjustAtMinDistance;
}

namespace hv::controls {

class TiltSteering;

// The on-screen driving controls as a whole: the game manager's view of them (reset the joystick,
// calibrate the tilt), and what follows the devices: the touch controls hide while a controller (or
// the keyboard) drives and come back with the chosen method's container; the tilt controls show turn
// buttons instead while there is no usable accelerometer; and the Tilt choice of the control-select
// screen says there is no sensor and cannot be picked then, instead of leaving the truck unsteerable.
class TouchControls : public Component, public WorldInstance<TouchControls>, public core::TouchControlsSeam {
public:
    static TouchControls* Instance() { return WorldInstance<TouchControls>::Instance(); }

    // Scene configuration.
    GameObject* root = nullptr;  // holds the three containers
    GameObject* buttonContainer = nullptr;
    GameObject* tiltContainer = nullptr;
    GameObject* wheelContainer = nullptr;
    std::vector<GameObject*> tiltFallbacks;  // the turn buttons inside the tilt containers
    ui::UiButton* tiltChoice = nullptr;      // the control-select screen's Tilt tile
    ui::UiLabel* tiltChoiceCaption = nullptr;
    TiltSteering* tilt = nullptr;
    // Each layout (method and hand) with its cluster in the bottom-left corner, which the speedometer
    // keeps clear of.
    struct Layout {
        GameObject* object;
        ui::UiRect* leftCluster;
    };
    std::vector<Layout> layouts;
    hud::AdjustAtMinDistance* speedometerApart = nullptr;

    static constexpr const char* kTiltCaption = "[b]Tilt[/b]\n[C9D3E6]Lean the phone[-]";
    static constexpr const char* kNoSensorCaption = "[b]Tilt[/b]\n[FFB0A0]No tilt sensor found[-]";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool HasJoystick() const override;
    void ResetJoystickPosition() override;
    void SetCalibrationAngle() override;

private:
    void ShowMethodContainers();
    core::ManagerRegistration registration_;
    int rootShown_ = -1;   // -1 before the first frame
    int sensorSeen_ = -1;  // -1 before the first frame
};

}  // namespace hv::controls
