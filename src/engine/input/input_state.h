#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/static_instance.h"

namespace hv {

// The named-axis / named-button layer. Devices (keyboard, controllers, touch, the headless input
// script) write values; game code reads them by name ("Horizontal", "btn_select", ...).
// Press and release edges are computed once per frame in BeginFrame.
class InputState : public StaticInstance<InputState> {
public:
    struct Touch {
        int id = 0;
        glm::vec2 position{0.0f};  // pixels, origin bottom-left
        enum class Phase { Began, Moved, Stationary, Ended, Canceled } phase = Phase::Began;
    };

    // Latches this frame's button edges; call before game code runs.
    void BeginFrame();

    void SetAxis(std::string_view name, float value);
    void SetButton(std::string_view name, bool down);
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Touches (the mouse acts as one finger on desktop).
    std::vector<Touch>& touches() { return touches_; }
    const std::vector<Touch>& touches() const { return touches_; }

    // The accelerometer's reading in units of g, on the screen's axes: x to its right, y to its top, z out of
    // it toward the player. At rest it is the direction of gravity, so a device lying face up reads
    // (0, 0, -1). Empty while the device has no accelerometer (or the controller carrying it was
    // unplugged). Written by the device layer or the input script as it comes: readers check the values.
    const std::optional<glm::vec3>& acceleration() const { return acceleration_; }
    bool hasAccelerometer() const { return acceleration_.has_value(); }
    void SetAcceleration(std::optional<glm::vec3> reading) { acceleration_ = reading; }

    // Text of the last device that drove the game: "keyboard", "controller", "touch", "script".
    const std::string& lastDeviceKind() const { return lastDeviceKind_; }
    void SetLastDeviceKind(std::string kind) { lastDeviceKind_ = std::move(kind); }

    // A touchscreen is attached (not a mouse or a touchpad): the device layer keeps this current. The
    // game asks touch-only questions and names taps only then.
    bool hasTouchScreen() const { return hasTouchScreen_; }
    void SetHasTouchScreen(bool present) { hasTouchScreen_ = present; }

    // Names of the connected game controllers, in the order they were connected.
    const std::vector<std::string>& joystickNames() const { return joystickNames_; }
    void SetJoystickNames(std::vector<std::string> names) { joystickNames_ = std::move(names); }

    // Rumble on every controller that can (strengths 0..1). The device layer installs the handler.
    void Rumble(float lowFrequency, float highFrequency, int milliseconds) const {
        if (rumbleHandler_) rumbleHandler_(lowFrequency, highFrequency, milliseconds);
    }
    void SetRumbleHandler(std::function<void(float, float, int)> handler) {
        rumbleHandler_ = std::move(handler);
    }

    std::vector<std::string> AxisNames() const;
    std::vector<std::string> ButtonNames() const;
    void Clear();

private:
    struct Button {
        bool down = false;         // live value written by devices
        bool held = false;         // value latched for this frame
        bool pressed = false;      // went down since the last frame
        bool released = false;     // went up since the last frame
        bool pressSeen = false;    // went down at some point since the last frame
        bool releaseSeen = false;  // went up at some point since the last frame
    };
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, Button> buttons_;
    std::vector<Touch> touches_;
    std::optional<glm::vec3> acceleration_;
    bool hasTouchScreen_ = false;
    std::string lastDeviceKind_ = "keyboard";
    std::vector<std::string> joystickNames_;
    std::function<void(float, float, int)> rumbleHandler_;
};

}  // namespace hv
