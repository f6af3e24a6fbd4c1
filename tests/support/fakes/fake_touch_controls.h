#pragma once
// The on-screen joystick and tilt steering as the game manager and the buttons reach them
// ("calibrate tilt"); joystick resets are counted.

#include "core/seams/touch_controls_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeTouchControls : public core::TouchControlsSeam, public CallLog {
public:
    using CallLog::CallLog;

    bool HasJoystick() const override { return hasJoystick; }
    void ResetJoystickPosition() override { ++joystickResets; }
    void SetCalibrationAngle() override { Note("calibrate tilt"); }

    bool hasJoystick = true;
    int joystickResets = 0;
};

}  // namespace hv::test
