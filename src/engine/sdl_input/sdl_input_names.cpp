/*
 * Builds the string names under which SDL input is stored and scales raw controller axis values to
 * fixed ranges. Keys and controller parts take their names from SDL's own name tables through one
 * shared clean-up step, while mouse buttons have a fixed list. Inputs SDL has no name for fall
 * back to their number, so each still gets a distinct name.
 */
#include "engine/sdl_input/sdl_input_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hv::sdl_input {
namespace {

// Lower-cases and swaps spaces for underscores, so "Left Shift" with prefix "key_" gives
// "key_left_shift". A null name yields the bare prefix.
std::string Normalise(const char* prefix, const char* name) {
    std::string out = prefix;
    for (const char* c = name; c != nullptr && *c != '\0'; ++c)
        out += *c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(*c)));
    return out;
}

}  // namespace

std::string KeyName(SDL_Scancode scancode) {
    const char* name = SDL_GetScancodeName(scancode);
    // SDL returns an empty string for an unnamed scancode; without the number such keys would all
    // share "key_".
    if (name == nullptr || *name == '\0') return "key_" + std::to_string(int(scancode));
    return Normalise("key_", name);
}

std::string PadButtonName(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name != nullptr ? Normalise("pad_", name) : "pad_button" + std::to_string(int(button));
}

std::string PadAxisName(SDL_GameControllerAxis axis) {
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    return name != nullptr ? Normalise("pad_", name) : "pad_axis" + std::to_string(int(axis));
}

std::string MouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouse_left";
        case SDL_BUTTON_MIDDLE:
            return "mouse_middle";
        case SDL_BUTTON_RIGHT:
            return "mouse_right";
        case SDL_BUTTON_X1:
            return "mouse_x1";
        case SDL_BUTTON_X2:
            return "mouse_x2";
        default:
            return "mouse_button" + std::to_string(int(button));
    }
}

float NormalizeAxis(SDL_GameControllerAxis axis, Sint16 raw) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(float(raw) / 32767.0f, 0.0f, 1.0f);
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);  // -32768 would overshoot -1
    const float magnitude = std::abs(v);
    if (magnitude <= kStickDeadZone) return 0.0f;
    // Rescaling from the dead zone's edge avoids a jump there: raw 16384 is about 0.5, which
    // becomes (0.5 - 0.15) / 0.85, about 0.41, with the sign put back.
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

}  // namespace hv::sdl_input
