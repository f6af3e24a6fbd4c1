#pragma once

namespace hv::controls {

// The axes the on-screen controls inject into the input manager. Stored names: they stay byte for byte.
inline constexpr const char* kTouchThrottleAxis = "Vertical_TouchInput";  // throttle +1, brake -1
inline constexpr const char* kTouchSteerAxis = "Horizontal_TouchInput";   // right +1
inline constexpr const char* kTouchLeanAxis = "Lean_TouchInput";
// The drag joystick's plain axes (the keyboard column of the stick steering reads "Horizontal").
inline constexpr const char* kJoystickHorizontalAxis = "Horizontal";
inline constexpr const char* kJoystickVerticalAxis = "Vertical";

}  // namespace hv::controls
