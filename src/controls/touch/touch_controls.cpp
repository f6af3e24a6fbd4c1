/*
 * Keeps the on-screen controls in step with the devices and passes the game manager's requests on
 * to the joystick and the tilt. Update polls for a controller and for a usable accelerometer
 * reading, compares each with the state it last applied, and switches widgets only on a change;
 * the starting value -1 makes the first frame count as one. The widget the speedometer avoids is
 * instead looked up anew on each Update.
 */
#include "controls/touch/touch_controls.h"

#include "controls/input_manager.h"
#include "controls/touch/drag_joystick.h"
#include "controls/touch/tilt_steering.h"
#include "core/game/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "hud/layout/adjust_at_min_distance.h"

namespace hv::controls {

void TouchControls::Awake() {
    if (!registration_.KeepFirstEverywhere<TouchControls, core::TouchControlsSeam>(this))
        log::Warn("A second set of touch controls was created; the first one stays in charge");
}

void TouchControls::OnDestroy() {
    registration_.Release();
}

bool TouchControls::HasJoystick() const {
    for (const DragJoystick* joystick : gameObject().world().FindObjectsOfType<DragJoystick>(true))
        if (joystick->isInstance()) return true;
    return false;
}

void TouchControls::ResetJoystickPosition() {
    for (DragJoystick* joystick : gameObject().world().FindObjectsOfType<DragJoystick>(true))
        if (joystick->isInstance()) joystick->ResetPosition();
}

void TouchControls::SetCalibrationAngle() {
    if (tilt != nullptr) tilt->SetCalibrationAngle();
}

// Shows the container of the selected method and hides the others; without a game manager all
// three stay as they are.
void TouchControls::ShowMethodContainers() {
    const core::GameManager* game = core::GameContext::Of(*this).Find<core::GameManager>();
    if (game == nullptr) return;
    const core::ControlMethods method = game->SelectedControlMethod();
    if (buttonContainer) buttonContainer->SetActive(method == core::ControlMethods::Joystick);
    if (tiltContainer) tiltContainer->SetActive(method == core::ControlMethods::Tilt);
    if (wheelContainer) wheelContainer->SetActive(method == core::ControlMethods::Wheel);
}

void TouchControls::Update() {
    const InputManager* input = core::GameContext::Of(*this).Find<InputManager>();
    // No input manager counts as touch mode, so the controls stay visible.
    const int touchMode = input == nullptr || !input->IsControllerActive() ? 1 : 0;
    if (root != nullptr && touchMode != rootShown_) {
        // Back from a controller: the method may have been chosen meanwhile.
        if (touchMode == 1 && rootShown_ == 0) ShowMethodContainers();
        // Comes after the containers are set, so the root does not return showing the method
        // chosen before.
        root->SetActive(touchMode == 1);
        rootShown_ = touchMode;
    }
    if (speedometerApart != nullptr) {
        // A layout hidden by the root, its method or its hand is not active in the hierarchy, so
        // the first active one is on screen; while a controller drives there is none and the
        // target becomes null. The root is switched first so that this sees the new state.
        ui::UiRect* shown = nullptr;
        for (const Layout& layout : layouts)
            if (shown == nullptr && layout.object != nullptr && layout.object->activeInHierarchy())
                shown = layout.leftCluster;
        speedometerApart->targetWidget = shown;
    }
    const InputState* state = InputState::Instance();
    const int sensor = state != nullptr && TiltSteering::Usable(state->acceleration()) ? 1 : 0;
    // Past this point work runs only when the sensor comes or goes; anything needed each frame
    // belongs above.
    if (sensor == sensorSeen_) return;
    if (sensorSeen_ != -1 && sensor == 1) log::Info("Tilt: an accelerometer is reading; tilt can steer");
    if (sensorSeen_ != -1 && sensor == 0)
        log::Info("Tilt: no accelerometer reading; the tilt controls show turn buttons");
    sensorSeen_ = sensor;
    for (GameObject* fallback : tiltFallbacks)
        if (fallback != nullptr) fallback->SetActive(sensor == 0);
    if (tiltChoice != nullptr) tiltChoice->interactable = sensor == 1;
    if (tiltChoiceCaption != nullptr) tiltChoiceCaption->SetText(sensor ? kTiltCaption : kNoSensorCaption);
}

}  // namespace hv::controls
