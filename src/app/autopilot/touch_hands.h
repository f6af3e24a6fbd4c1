#pragma once

#include <glm/glm.hpp>

#include "app/autopilot/autopilot.h"

namespace hv {
class World;
}

namespace hv::app {

// How the autopilot drives: through a controller's axes, or with fingers on the on-screen controls of a
// touch method.
enum class AutopilotControls { Axes, Buttons, Wheel, Tilt };

// "buttons", "wheel" or "tilt"; nothing for anything else.
std::optional<AutopilotControls> AutopilotControlsNamed(std::string_view name);
// The control-select screen's button action for a touch method.
const char* ControlChoiceAction(AutopilotControls controls);

// The autopilot's hands on a touchscreen: each frame they turn a drive command into fingers on the
// on-screen controls that are shown, as a touch player would hold them. All-or-nothing buttons give
// part values by pressing on some frames and not others (the pedals by the share of frames pressed, the
// turn buttons by watching the wheels turn); the wheel is turned by a finger circling its centre up to the
// wanted angle; tilt is the accelerometer reading of a device held at a rest attitude and rolled by the
// steering.
class TouchHands {
public:
    explicit TouchHands(AutopilotControls controls) : controls_(controls) {}

    // The reading a device lying at the rest attitude gives (so tilt can calibrate before driving).
    void HoldDeviceAtRest() const;
    // `truckSteer` is where the truck's wheels point now (-1..1): the turn buttons are pressed towards
    // the wanted steering and let go once the wheels are there, as a player watching them would.
    void Apply(World& world, const DriveCommand& command, float truckSteer);
    // Every finger off the screen (before tapping interface buttons, at the end).
    void LiftAll();

    // Fingers the hands use; far from real fingers, the script's and the screen taps'.
    static constexpr int kGasFinger = 4300, kBrakeFinger = 4301, kSteerFinger = 4302;
    // The attitude the hands hold the device at: tipped towards the player.
    static glm::vec3 RestReading();
    // The reading of the device at rest rolled to steer `steer` (-1..1).
    static glm::vec3 TiltReading(float steer);

private:
    static bool Pulse(float value, float& carry);
    AutopilotControls controls_;
    float gasCarry_ = 0.0f, brakeCarry_ = 0.0f;
    float fingerDegrees_ = 90.0f;  // where the wheel finger is round the wheel's centre
};

}  // namespace hv::app
