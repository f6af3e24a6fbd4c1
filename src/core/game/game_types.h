#pragma once

namespace hv::core {

// Integer values are stored in saves and compared by other managers; never renumber.
enum class GameState { Initialised = 0, InMap = 1 };
enum class RoamingState { FreeRoam = 0, OnMission = 1, Paused = 2 };
enum class ControlMethods { Joystick = 0, Tilt = 1, Wheel = 2 };

constexpr int kControlMethodCount = 3;

}  // namespace hv::core
