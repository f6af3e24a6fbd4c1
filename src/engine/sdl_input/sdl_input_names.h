#pragma once

#include <string>

#include <SDL.h>

namespace hv::sdl_input {

// Names the SDL input devices write into InputState. The input mapping turns them into the game's
// logical inputs; the headless input script may write the same names.
//
// Keyboard buttons   "key_" + SDL scancode name, lower case, spaces as '_':
//                    "key_a", "key_return", "key_left_shift", "key_up", "key_escape", "key_ac_back"
// Mouse buttons      "mouse_left", "mouse_middle", "mouse_right", "mouse_x1", "mouse_x2"
// Mouse axes         "mouse_x", "mouse_y": pointer in drawable pixels from the top-left;
//                    "mouse_wheel": wheel notches this frame (up positive)
// Controller buttons "pad_" + SDL game-controller button name: "pad_a", "pad_b", "pad_x", "pad_y",
//                    "pad_back", "pad_guide", "pad_start", "pad_leftstick", "pad_rightstick",
//                    "pad_leftshoulder", "pad_rightshoulder", "pad_dpup", "pad_dpdown", "pad_dpleft",
//                    "pad_dpright", "pad_misc1", "pad_paddle1".."pad_paddle4", "pad_touchpad"
// Controller axes    "pad_leftx", "pad_lefty", "pad_rightx", "pad_righty": -1..1, y positive DOWN as SDL
//                    reports it, with a dead zone so a resting stick reads exactly 0;
//                    "pad_lefttrigger", "pad_righttrigger": 0..1
// All connected controllers feed the same names: a button is down while any pad holds it, an axis
// reads the pad pushed furthest. Touches (and the mouse, as finger id 0 while a button is held) go
// to InputState::touches() with positions in drawable pixels from the bottom-left.
std::string KeyName(SDL_Scancode scancode);
std::string PadButtonName(SDL_GameControllerButton button);
std::string PadAxisName(SDL_GameControllerAxis axis);
std::string MouseButtonName(Uint8 button);

// Stick dead zone as a fraction of full travel; values beyond it are rescaled to start at 0.
inline constexpr float kStickDeadZone = 0.15f;
float NormalizeAxis(SDL_GameControllerAxis axis, Sint16 raw);

}  // namespace hv::sdl_input
