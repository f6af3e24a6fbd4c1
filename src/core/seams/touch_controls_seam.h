#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// What the game manager needs of the on-screen joystick and tilt steering.
class TouchControlsSeam : public WorldInstance<TouchControlsSeam> {
public:
    virtual ~TouchControlsSeam() = default;
    virtual bool HasJoystick() const = 0;
    virtual void ResetJoystickPosition() = 0;
    virtual void SetCalibrationAngle() = 0;
};

}  // namespace hv::core
