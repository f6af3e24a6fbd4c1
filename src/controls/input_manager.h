#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/button_map.h"
#include "controls/control_settings.h"
#include "controls/controller_family.h"
#include "core/game/game_context.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/input_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class InputState;
}

namespace hv::controls {

// One axis value injected by the on-screen controls.
struct InputData {
    std::string inputName;
    float value = 0.0f;
    InputData(std::string name, float value) : inputName(std::move(name)), value(value) {}
};

// Turns keyboards, game controllers and the touch controls into the game's logical inputs, picks the
// layout of the main controller's family and switches the interface between touch and controller mode.
//
// Reads are computed at most once per frame: the first read of a frame (whoever makes it, before or after
// this component's Update) empties the cache and latches the edge-triggered buttons, so every reader in a
// frame sees the same answers.
class InputManager : public Component,
                     public WorldInstance<InputManager>,
                     public core::InputManagerSeam,
                     public core::InputManagerScreensSeam {
public:
    static InputManager* Instance() { return WorldInstance<InputManager>::Instance(); }

    // --- Scene configuration ---
    // The shipped layouts (the content file over the built-in table); the player's rebinds go on top.
    ButtonMap shippedButtonMap = DefaultButtonMap();
    // On desktop the keyboard is a controller of its own: using it hides the touch interface and lets the
    // game take its camera and trailer keys. Off on touch devices and televisions.
    bool keyboardActsAsController = false;
    // The touch steering comes from the on-screen turn buttons (all or nothing, like keys) rather than
    // the wheel or tilt; the turn buttons set it, the wheel and tilt clear it.
    bool touchSteeringFromButtons = false;

    // --- State (read) ---
    std::vector<InputData> inputExtra;
    ControllerData mainController;
    std::vector<ControllerData> connectedControllers;
    bool hasGivenControllerWarning = false;
    mutable float lastMenuNavigation = 0.0f;

    const ButtonMap& ActiveButtonMap() const { return buttonMap_; }
    bool IsControllerAvailable() const override { return isControllerAvailable_; }
    bool IsControllerActive() const override { return isControllerActive_; }
    std::string MainControllerName() const override { return mainController.refName; }

    // --- Lifecycle ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- Logical reads ---
    float GetControllerInputValue(std::string_view buttonName) const;
    float GetAcceleration() const;
    float GetHorizontalTurn() const;
    // The steering this frame comes from buttons (keys, d-pad) rather than a stick or the touch wheel.
    bool SteeringFromButtons() const;
    float GetWheelie() const;
    float GetHandbrake() const { return GetControllerInputValue("left_bumper"); }
    float GetNitro() const { return GetControllerInputValue("right_bumper"); }
    float GetMenuNavigation() override;
    bool GetMenuConfirm() override;
    bool GetBackscreenKey() const override;
    bool GetTopButton() const;
    bool GetRightButton() const;
    bool GetBottomButton() const;
    bool GetLeftButton() const;
    bool GetRightBumperButton() const;
    // The edge of "btn_top", "btn_right", "btn_bottom", "btn_left", "right_bumper" or "btn_select".
    bool GetButtonDown(std::string_view logicalName) const override;
    float GetAxis(std::string_view axisName) const;
    float GetAxisRaw(std::string_view axisName) const { return GetAxis(axisName); }
    bool GetPlatformButton(std::string_view name) const;
    bool GetPlatformButtonDown(std::string_view name) const;
    std::vector<std::string> GetConnectedJoystickNames() const;
    const BindingLayout* ActiveLayout(std::string_view buttonName) const;

    // --- Injection and mode ---
    void SetAxis(std::string_view axisName, float value) override;
    float GetExtraAxisVal(std::string_view axisName) const;
    void SetControllerActiveState(bool isActive);
    void RefreshControllers();
    bool IsControllerInUse() const;
    void ShowKeyboardControlHelpPopup();
    void ShowKeyboardHelpPopup() override { ShowKeyboardControlHelpPopup(); }

    // Puts the input feed and the impact rumble on a truck (the object with its VehicleController) once.
    // The active truck gets them on its first frame by itself.
    static void AttachTruckInput(GameObject& truck);

    // --- Player options ---
    const ControlSettings& Settings() const { return settings_; }
    void SetControlSettings(const ControlSettings& settings);
    // Short rumble on every controller, scaled 0..1; nothing while rumble is off or no controller drives.
    void Rumble(float strength, int milliseconds) const;

    // --- Rebinding ---
    // The column the main device reads (the keyboard column without a controller).
    LayoutColumn ActiveColumn() const;
    void Rebind(std::string_view logicalName, LayoutColumn column, BindingLayout layout);
    void ResetBindings();
    // The next button pressed (or pad axis pushed past half travel) becomes the binding; Escape cancels.
    void BeginRebindCapture(std::string_view logicalName, LayoutColumn column);
    bool IsCapturingRebind() const { return capture_.has_value(); }
    void CancelRebindCapture();
    // The logical input being captured, empty when none is.
    std::string CapturingRebindName() const { return capture_ ? capture_->name : std::string(); }
    // While capturing, and in the frame a capture ends, menu navigation, confirm and the back key read
    // nothing.
    bool RebindCaptureOwnsInput() const;
    const BindingOverrides& Overrides() const { return overrides_; }

    static constexpr const char* kKeyboardHelpTitle = "Keyboard Controller Detected";
    static constexpr const char* kKeyboardHelpBody =
        "[FFFF00]W[-],[FFFF00]A[-],[FFFF00]S[-],[FFFF00]D[-] or [FFFF00]arrow keys[-] to accelerate and "
        "turn\n"
        "[FFFF00]Q[-] and [FFFF00]C[-] to reattach trailer and switch camera angles\n [FFFF00]Shift[-] for "
        "handbrake";

private:
    struct EdgeState {
        bool last = false;
        bool pressed = false;
    };
    struct Capture {
        std::string name;
        LayoutColumn column;
    };

    // Empties the cache and latches edges on the first read of each frame.
    void SyncFrame() const;
    float ReadLayout(const BindingLayout& layout) const;
    bool BoundKeyPressedAgain(std::string_view buttonName) const;
    float ReadPlatformAxis(std::string_view axisName) const;
    float ComputeMenuNavigation() const;
    bool ComputeMenuConfirm() const;
    std::vector<std::string> DeviceNames() const;
    void RefreshDevices();
    void UpdateMode();
    void UpdateRebindCapture();
    void AttachToActiveTruck();
    void RebuildButtonMap();
    bool IsAndroidTVBuild() const;
    InputState* Input() const;

    ButtonMap buttonMap_ = DefaultButtonMap();
    ControlSettings settings_;
    BindingOverrides overrides_;
    std::optional<Capture> capture_;
    std::uint64_t captureEndedFrame_ = ~std::uint64_t{0};
    bool isControllerAvailable_ = false;
    bool isControllerActive_ = false;
    core::ManagerRegistration registration_;

    mutable std::unordered_map<std::string, float> controllerInputCache_;
    mutable std::uint64_t syncedFrame_ = ~std::uint64_t{0};
    mutable std::unordered_map<std::string, EdgeState> edges_;
    mutable EdgeState confirmEdge_;
    mutable float navigationThisFrame_ = 0.0f;
    mutable bool navigationRead_ = false;
};

}  // namespace hv::controls
