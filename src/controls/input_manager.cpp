/*
 * Turns raw device state into the logical inputs the game reads, such as throttle, steering,
 * button presses and menu moves. The first logical read of a frame runs SyncFrame, which rechecks
 * the devices and works out the press edges; later reads share a cache that is emptied when
 * bindings, devices, settings or injected axes change. Update then switches between touch and
 * controller mode, listens for a key to bind and fits the active truck with its input components.
 * The bindings in use are the shipped map with the player's overrides laid on top.
 */
#include "controls/input_manager.h"

#include <algorithm>
#include <cmath>

#include "controls/input_math.h"
#include "controls/truck_input.h"
#include "core/game/game_manager.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/prefs/preference_store.h"

namespace hv::controls {

namespace {

// SyncFrame tracks presses for these names alone, so GetButtonDown is false for any other name. A
// new button getter needs its name here.
constexpr const char* kEdgeButtons[] = {"btn_select", "btn_top",  "btn_right",
                                        "btn_bottom", "btn_left", "right_bumper"};
constexpr const char* kKeyboardDeviceName = "Keyboard";
constexpr float kToastSeconds = 5.0f;

void Toast(std::string_view text) {
    if (core::NativeBridgeSeam* bridge = core::NativeBridgeSeam::Instance())
        bridge->ShowToast(text, kToastSeconds);
    else
        log::Info("{}", text);
}

// A DS3 belongs to the Sony family but has a column of its own, so the type alone does not decide.
LayoutColumn ColumnFor(const ControllerData& controller) {
    switch (controller.type) {
        case ButtonMapType::Xbox:
            return LayoutColumn::Xbox;
        case ButtonMapType::Sony:
            return controller.isDs3 ? LayoutColumn::SonyDS3 : LayoutColumn::Sony;
        case ButtonMapType::Amazon:
            return LayoutColumn::Amazon;
        case ButtonMapType::Default:
            return LayoutColumn::Default;
        case ButtonMapType::Keyboard:
            return LayoutColumn::Keyboard;
    }
    return LayoutColumn::Default;
}

}  // namespace

InputState* InputManager::Input() const {
    return InputState::Instance();
}

void InputManager::Awake() {
    // An instance that is not kept stops here, before any settings or bindings are loaded; Update
    // makes its own check of the registration.
    if (!registration_
             .KeepFirstEverywhere<InputManager, core::InputManagerSeam, core::InputManagerScreensSeam>(this))
        return;
    // Overrides must be loaded before RebuildButtonMap, which lays them over the shipped map.
    // Without a store both members keep their initial values.
    if (const PreferenceStore* prefs = PreferenceStore::Instance()) {
        settings_ = LoadControlSettings(*prefs);
        overrides_ = LoadBindingOverrides(*prefs);
    }
    RebuildButtonMap();
}

void InputManager::OnDestroy() {
    registration_.Release();
}

// Starts from the shipped map each time, so an override that has been removed leaves no trace.
// Cached values were read through the old bindings and have to go too.
void InputManager::RebuildButtonMap() {
    buttonMap_ = shippedButtonMap;
    ApplyOverrides(buttonMap_, overrides_);
    controllerInputCache_.clear();
}

// --- Frame sync ---

void InputManager::SyncFrame() const {
    const std::uint64_t frame = gameObject().world().time().frameCount;
    if (frame == syncedFrame_) return;
    // Set before the work below, because GetControllerInputValue calls SyncFrame itself; without
    // this the two would call each other without end.
    syncedFrame_ = frame;
    // Reads are logically const; the first one of a frame catches up with plugged and unplugged devices so
    // it already reads the new controller's layout.
    const_cast<InputManager*>(this)->RefreshDevices();
    controllerInputCache_.clear();
    for (const char* name : kEdgeButtons) {
        // Any value above 0 counts as down, so an axis can give a press as well. With levels 0, 1,
        // 1, 0 over four frames, pressed is true in the second only, unless a fresh key press is
        // found in the third.
        EdgeState& e = edges_[name];
        const bool level = GetControllerInputValue(name) > 0.0f;
        // A key let go and pressed again between two frames never shows as a level change.
        e.pressed = level && (!e.last || BoundKeyPressedAgain(name));
        e.last = level;
    }
    const bool confirm = ComputeMenuConfirm();
    confirmEdge_.pressed = confirm && !confirmEdge_.last;
    confirmEdge_.last = confirm;
    // Only a change of value is passed on, so a direction held steady moves the menu once:
    // readings of 0, 1, 1, 0 come out as 0, 1, 0, 0. The raw reading is kept for the next
    // comparison, not the filtered one.
    const float navigation = ComputeMenuNavigation();
    navigationThisFrame_ = navigation == lastMenuNavigation ? 0.0f : navigation;
    lastMenuNavigation = navigation;
}

// --- Reading ---

bool InputManager::BoundKeyPressedAgain(std::string_view buttonName) const {
    // The logical name is tried first, since tools may press it directly, then the keys of the
    // active and keyboard columns. Axis layouts are passed over because they have no key to press.
    if (GetPlatformButtonDown(buttonName)) return true;
    const ButtonMapping* mapping = FindMapping(buttonMap_, buttonName);
    if (mapping == nullptr) return false;
    for (const LayoutColumn column : {ActiveColumn(), LayoutColumn::Keyboard}) {
        const BindingLayout& layout = mapping->Column(column);
        if (layout.type != InputType::Axis)
            for (const std::string& key : layout.keys)
                if (GetPlatformButtonDown(key)) return true;
    }
    return false;
}

float InputManager::ReadPlatformAxis(std::string_view axisName) const {
    // A leading '-' asks for the axis the other way round. It is stripped before both lookups, so
    // device and injected values are found under the plain name, and the sign is turned at the
    // end: a sum of 0.3 is returned as -0.3.
    const bool inverted = !axisName.empty() && axisName.front() == '-';
    if (inverted) axisName.remove_prefix(1);
    const InputState* input = Input();
    // The dead zone applies to the device's share only; an injected value counts in full however
    // small it is. The sum is then limited, so 0.8 from the device and 0.5 injected give 1, not
    // 1.3.
    const float device =
        input != nullptr ? ApplyDeadZone(input->GetAxis(axisName), settings_.deadZone) : 0.0f;
    const float value = Clamp11(device + GetExtraAxisVal(axisName));
    return inverted ? -value : value;
}

// Keys are all or nothing: one held key gives 1, however many are bound. A layout with no entries
// reads 0.
float InputManager::ReadLayout(const BindingLayout& layout) const {
    float result = 0.0f;
    if (layout.type == InputType::Axis) {
        for (const std::string& axis : layout.axes) result = Strongest(result, ReadPlatformAxis(axis));
    } else {
        for (const std::string& key : layout.keys)
            if (GetPlatformButton(key)) result = 1.0f;
    }
    return result;
}

LayoutColumn InputManager::ActiveColumn() const {
    return isControllerAvailable_ ? ColumnFor(mainController) : LayoutColumn::Keyboard;
}

// Null for a name the map does not hold. The pointer leads into buttonMap_, which RebuildButtonMap
// overwrites, so do not keep it across a rebind or reset.
const BindingLayout* InputManager::ActiveLayout(std::string_view buttonName) const {
    const ButtonMapping* mapping = FindMapping(buttonMap_, buttonName);
    if (mapping == nullptr) return nullptr;
    return &mapping->Column(ActiveColumn());
}

float InputManager::GetControllerInputValue(std::string_view buttonName) const {
    SyncFrame();
    const std::string key(buttonName);
    if (auto it = controllerInputCache_.find(key); it != controllerInputCache_.end()) return it->second;

    float value = 0.0f;
    // The direct reads by logical name sit inside this block too, so a name without a mapping
    // gives 0 even when a device has an axis or button called that.
    if (const ButtonMapping* mapping = FindMapping(buttonMap_, buttonName)) {
        const LayoutColumn column = ActiveColumn();
        // A copy, because the type may be replaced for a DS3 and the stored binding must not
        // change.
        BindingLayout layout = mapping->Column(column);
        // A DS3 reads its own lists but the Sony family's input type.
        if (column == LayoutColumn::SonyDS3) layout.type = mapping->Column(LayoutColumn::Sony).type;
        value = ReadLayout(layout);
        // The keyboard keeps working while a pad is the main controller.
        if (column != LayoutColumn::Keyboard)
            value = Strongest(value, ReadLayout(mapping->Column(LayoutColumn::Keyboard)));
        // Scripted runs and tools write logical names directly.
        value = Strongest(value, ReadPlatformAxis(buttonName));
        if (GetPlatformButton(buttonName)) value = Strongest(value, 1.0f);
    }
    controllerInputCache_.emplace(key, value);
    return value;
}

// Reads the axis by its plain name, with no bindings, no dead zone and no cache. A leading '-' has
// no special meaning here, unlike in ReadPlatformAxis.
float InputManager::GetAxis(std::string_view axisName) const {
    const InputState* input = Input();
    return Clamp11((input != nullptr ? input->GetAxis(axisName) : 0.0f) + GetExtraAxisVal(axisName));
}

bool InputManager::GetPlatformButton(std::string_view name) const {
    const InputState* input = Input();
    return input != nullptr && input->GetButton(name);
}

bool InputManager::GetPlatformButtonDown(std::string_view name) const {
    const InputState* input = Input();
    return input != nullptr && input->GetButtonDown(name);
}

std::vector<std::string> InputManager::GetConnectedJoystickNames() const {
    const InputState* input = Input();
    return input != nullptr ? input->joystickNames() : std::vector<std::string>{};
}

float InputManager::GetAcceleration() const {
    const float throttle =
        std::max({GetControllerInputValue("right_trigger"), GetControllerInputValue("btn_bottom"),
                  GetControllerInputValue("dpad_up")});
    const float brake = std::max({GetControllerInputValue("left_trigger"),
                                  GetControllerInputValue("btn_left"), GetControllerInputValue("dpad_down")});
    // Touch replaces the pedals completely whenever it is not near zero; the two are not added.
    const float touch = GetAxis("Vertical_TouchInput");
    if (!ApproximatelyZero(touch)) return touch;
    // Each pedal is limited to 0..1 before the subtraction, so a negative reading cannot work the
    // opposite pedal. A throttle of 0.8 with a brake of 0.3 gives 0.5, and both at full cancel
    // out.
    return std::clamp(throttle, 0.0f, 1.0f) - std::clamp(brake, 0.0f, 1.0f);
}

float InputManager::GetHorizontalTurn() const {
    float a = GetControllerInputValue("left_analog_horizontal");
    // Left is negative: a stick at 0.2 with dpad_left held gives 0.2 - 1 = -0.8 before
    // sensitivity.
    const float l = GetControllerInputValue("dpad_left");
    const float r = GetControllerInputValue("dpad_right");
    if (l == r)
        a += l;
    else if (l > 0.0f)
        a -= l;
    else if (r > 0.0f)
        a += r;
    // Touch steering wins over stick and d-pad and is returned without the sensitivity factor. For
    // the others the factor comes before the limit: 0.5 at a sensitivity of 1.5 gives 0.75, while
    // 0.8 would give 1.2 and is cut to 1.
    const float touch = GetAxis("Horizontal_TouchInput");
    if (!ApproximatelyZero(touch)) return touch;
    // Stick plus d-pad can sum past full lock; the truck takes -1..1.
    return Clamp11(a * settings_.steerSensitivity);
}

// Follows the same precedence as GetHorizontalTurn, so the answer describes the source whose value
// is being used. The analog stick does not count as buttons.
bool InputManager::SteeringFromButtons() const {
    if (!ApproximatelyZero(GetAxis("Horizontal_TouchInput"))) return touchSteeringFromButtons;
    return GetControllerInputValue("dpad_left") > 0.0f || GetControllerInputValue("dpad_right") > 0.0f;
}

float InputManager::GetWheelie() const {
    const float touch = GetAxis("Lean_TouchInput");
    return ApproximatelyZero(touch) ? GetControllerInputValue("left_analog_vertical") : touch;
}

// Folds two directions into one number for menus that step through a list: left and up are
// negative, right and down positive. Opposite steps cancel, so dpad_left with dpad_down gives -1 +
// 1 = 0.
float InputManager::ComputeMenuNavigation() const {
    const float l = GetControllerInputValue("dpad_left");
    const float r = GetControllerInputValue("dpad_right");
    float a = 0.0f;
    if (l == r)
        a = l;
    else if (l > 0.0f)
        a = -l;
    else if (r > 0.0f)
        a = r;
    const float u = GetControllerInputValue("dpad_up");
    const float d = GetControllerInputValue("dpad_down");
    if (u == d)
        a += u;
    else if (u > 0.0f)
        a -= u;
    else if (d > 0.0f)
        a += d;
    const float vertical = GetControllerInputValue("left_analog_vertical");
    const float horizontal = GetControllerInputValue("left_analog_horizontal");
    // The horizontal stick counts only while the vertical one is near zero, so a slightly slanted
    // push does not add both.
    if (ApproximatelyZero(vertical)) {
        if (!ApproximatelyZero(horizontal)) a += horizontal;
    } else {
        a += vertical;
    }
    // Right and down together add up to 2, which is cut to a single full step of 1.
    return std::clamp(a, -1.0f, 1.0f);
}

// The two return keys are read directly from the device, not through the bindings, so they still
// confirm after the player has rebound everything else.
bool InputManager::ComputeMenuConfirm() const {
    if (GetControllerInputValue("btn_start") > 0.0f || GetControllerInputValue("btn_bottom") > 0.0f)
        return true;
    // The line-feed key of remotes and keyboards.
    return GetPlatformButton("key_return") || GetPlatformButton("key_kp_enter");
}

// The value is worked out once per frame and not used up by reading, so several callers in one
// frame get the same step.
float InputManager::GetMenuNavigation() {
    SyncFrame();
    return RebindCaptureOwnsInput() ? 0.0f : navigationThisFrame_;
}

bool InputManager::GetMenuConfirm() {
    SyncFrame();
    return !RebindCaptureOwnsInput() && confirmEdge_.pressed;
}

// The frame comparison is needed because UpdateRebindCapture empties capture_ in the very frame of
// the key press, and menu code that runs later in that frame would still see the press.
bool InputManager::RebindCaptureOwnsInput() const {
    // The key that is being bound (or the Escape that cancels) must not also work the menu or go back.
    return capture_.has_value() || captureEndedFrame_ == gameObject().world().time().frameCount;
}

bool InputManager::GetButtonDown(std::string_view logicalName) const {
    SyncFrame();
    const auto it = edges_.find(std::string(logicalName));
    return it != edges_.end() && it->second.pressed;
}

// The back button checks for a running capture; the five getters below do not, so their callers
// still see presses while a key is being bound.
bool InputManager::GetBackscreenKey() const {
    return !RebindCaptureOwnsInput() && GetButtonDown("btn_select");
}
bool InputManager::GetTopButton() const {
    return GetButtonDown("btn_top");
}
bool InputManager::GetRightButton() const {
    return GetButtonDown("btn_right");
}
bool InputManager::GetBottomButton() const {
    return GetButtonDown("btn_bottom");
}
bool InputManager::GetLeftButton() const {
    return GetButtonDown("btn_left");
}
bool InputManager::GetRightBumperButton() const {
    return GetButtonDown("right_bumper");
}

// --- Injection ---

void InputManager::SetAxis(std::string_view axisName, float value) {
    // An injected value stays until it is set again, so the caller has to write 0 to let go.
    // Clearing the cache lets later reads in this frame see the new value, but press edges already
    // worked out for the frame stay as they are.
    for (InputData& d : inputExtra) {
        if (d.inputName == axisName) {
            d.value = value;
            controllerInputCache_.clear();
            return;
        }
    }
    inputExtra.emplace_back(std::string(axisName), value);
    controllerInputCache_.clear();
}

float InputManager::GetExtraAxisVal(std::string_view axisName) const {
    for (const InputData& d : inputExtra)
        if (d.inputName == axisName) return d.value;
    return 0.0f;
}

// --- Devices and mode ---

bool InputManager::IsAndroidTVBuild() const {
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->config.isAndroidTvBuild;
}

std::vector<std::string> InputManager::DeviceNames() const {
    std::vector<std::string> names = GetConnectedJoystickNames();
    // Last, so a pad (when there is one) is the main controller.
    if (keyboardActsAsController) names.emplace_back(kKeyboardDeviceName);
    return names;
}

// Rebuilds the list in the order of DeviceNames, one entry per name, empty names included, because
// RefreshDevices compares the two by index. It leaves no main controller chosen; that is done in
// RefreshDevices.
void InputManager::RefreshControllers() {
    connectedControllers.clear();
    mainController = ControllerData();
    isControllerAvailable_ = false;
    bool keyboardNamed = false;
    const std::vector<std::string> names = DeviceNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool virtualKeyboard = keyboardActsAsController && i + 1 == names.size();
        ControllerData data = DescribeController(names[i]);
        if (virtualKeyboard) {
            data.type = ButtonMapType::Keyboard;
        } else {
            if (data.refName.find("keyboard") != std::string::npos) keyboardNamed = true;
            if (!data.refName.empty()) log::Info("Controller \"{}\" ({})", names[i], FamilyName(data.type));
        }
        connectedControllers.push_back(std::move(data));
    }
    controllerInputCache_.clear();
    if (keyboardNamed) ShowKeyboardControlHelpPopup();
}

void InputManager::RefreshDevices() {
    const std::vector<std::string> names = DeviceNames();
    // A change in count is handled before the loop, so that the loop can go on to pick the main
    // controller from the new list.
    if (names.size() != connectedControllers.size()) RefreshControllers();
    isControllerAvailable_ = false;
    bool taken = false;
    for (std::size_t i = 0; i < connectedControllers.size(); ++i) {
        const std::string lower = i < names.size() ? ToLower(names[i]) : std::string();
        // Catches a device swapped for another while the count stays the same. refName has to hold
        // the lowercased device name, or the list would be rebuilt every frame.
        if (lower != connectedControllers[i].refName) {
            RefreshControllers();
            break;
        }
        // The first entry with a name becomes the main controller; empty slots are passed over.
        // All entries are still compared after that, so a change further down the list is noticed.
        if (!connectedControllers[i].refName.empty() && !taken) {
            mainController = connectedControllers[i];
            isControllerAvailable_ = true;
            taken = true;
        }
    }
    controllerInputCache_.clear();
}

void InputManager::UpdateMode() {
    // The flag is set even when there is no popup manager to show the message, so both the message
    // and the log entry come at most once per manager.
    if (connectedControllers.empty() && IsAndroidTVBuild() && !hasGivenControllerWarning) {
        hasGivenControllerWarning = true;
        if (core::MessagePopupManagerSeam* popup = core::MessagePopupManagerSeam::Instance())
            popup->ShowMessage("No Input Device Connected!",
                               "This is the android TV version of this game!\nPlease connect a controller or "
                               "android remote to be used as an input device!");
        const long seconds = std::lrint(gameObject().world().time().unscaledTime);
        log::Error(
            "Analytics event without a value: TV Build No Input Devices / Logged {} seconds after app "
            "start!",
            seconds);
    }

    // Touch has priority: a finger on the screen ends controller mode and also keeps it from
    // starting, so using both at once does not flip the mode back and forth. Losing the controller
    // ends the mode without a touch.
    const InputState* input = Input();
    const bool touched = input != nullptr && !input->touches().empty();
    if (!isControllerAvailable_) {
        if (isControllerActive_) SetControllerActiveState(false);
    } else if (isControllerActive_ && touched) {
        SetControllerActiveState(false);
    } else if (!isControllerActive_ && !touched && IsControllerInUse()) {
        SetControllerActiveState(true);
    }
}

// On a TV build a controller counts as in use without any input. Elsewhere some mapped input must
// be away from zero, and triggers, select and start are left out, so pressing only those does not
// leave touch mode.
bool InputManager::IsControllerInUse() const {
    if (IsAndroidTVBuild()) return true;
    for (const ButtonMapping& m : buttonMap_) {
        if (m.refName.find("trigger") != std::string::npos || m.refName == "btn_select" ||
            m.refName == "btn_start")
            continue;
        if (!ApproximatelyZero(GetControllerInputValue(m.refName))) return true;
    }
    return false;
}

void InputManager::SetControllerActiveState(bool isActive) {
    isControllerActive_ = isActive;
    core::GameManager* game = core::GameManager::Instance();
    if (!isActive) {
        // The availability flag tells the two causes apart: a controller still present means the
        // player touched the screen.
        Toast(isControllerAvailable_ ? "Now using touch for game input!"
                                     : "Controller disconnected! Now using touch for game input!");
        if (game) game->SetTouchUIMode();
        return;
    }
    Toast("Now using " + mainController.refName + " for game input!");
    if (game) game->SetControllerUIMode();
    // If the control selection screen is open when a controller takes over, the game goes to the
    // in-game screen.
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
        screens != nullptr && screens->IsScreenActive(core::ScreenType::ControlSelect))
        screens->SetScreen(core::ScreenType::Ingame, true);
}

void InputManager::ShowKeyboardControlHelpPopup() {
    if (core::MessagePopupManagerSeam* popup = core::MessagePopupManagerSeam::Instance())
        popup->ShowMessage(kKeyboardHelpTitle, kKeyboardHelpBody);
}

void InputManager::Update() {
    if (!registration_.registered()) return;
    if (GetPlatformButtonDown("key_h")) ShowKeyboardControlHelpPopup();
    // Must come before UpdateMode, which relies on this frame's isControllerAvailable_ from the
    // device refresh.
    SyncFrame();
    UpdateMode();
    UpdateRebindCapture();
    // Runs every frame, so a newly activated truck gets its components without anyone announcing
    // the change.
    AttachToActiveTruck();
}

// Can be called repeatedly for the same truck, since each component is added only where it is
// missing. They go on the object that holds the VehicleController, which may be a child of the
// truck.
void InputManager::AttachTruckInput(GameObject& truck) {
    VehicleController* controller = truck.GetComponentInChildren<VehicleController>(true);
    if (controller == nullptr) return;
    GameObject& body = controller->gameObject();
    if (body.GetComponent<TruckInputController>() == nullptr) body.AddComponent<TruckInputController>();
    if (body.GetComponent<ImpactRumble>() == nullptr) body.AddComponent<ImpactRumble>();
}

void InputManager::AttachToActiveTruck() {
    core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* active = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    Transform* truck = active != nullptr ? active->VehicleTransform() : nullptr;
    if (truck != nullptr) AttachTruckInput(truck->gameObject());
}

// --- Options ---

void InputManager::SetControlSettings(const ControlSettings& settings) {
    // The cleaned-up values are both used and saved, so the store never gets the raw ones from
    // here. Cached readings depend on the dead zone and are dropped.
    settings_ = Sanitised(settings);
    controllerInputCache_.clear();
    if (PreferenceStore* prefs = PreferenceStore::Instance()) SaveControlSettings(*prefs, settings_);
}

// Does nothing in touch mode or when the keyboard is the main controller. Strength is limited to
// 0..1, so 1.4 runs the heavy motor at 1 and the light one at 0.5.
void InputManager::Rumble(float strength, int milliseconds) const {
    if (!settings_.isRumbleEnabled || !isControllerActive_ || mainController.type == ButtonMapType::Keyboard)
        return;
    const InputState* input = Input();
    if (input == nullptr || milliseconds <= 0) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    if (s <= 0.0f) return;
    // The heavy motor carries the thump, the light one a little rattle.
    input->Rumble(s, s * 0.5f, milliseconds);
}

// --- Rebinding ---

void InputManager::Rebind(std::string_view logicalName, LayoutColumn column, BindingLayout layout) {
    // The shipped map decides which names exist. An accepted layout replaces the player's earlier
    // one for the same column only; the other columns keep theirs.
    if (FindMapping(shippedButtonMap, logicalName) == nullptr) {
        log::Warn("Cannot rebind \"{}\": the game does not read that input", logicalName);
        return;
    }
    overrides_[std::string(logicalName)][column] = std::move(layout);
    RebuildButtonMap();
    if (PreferenceStore* prefs = PreferenceStore::Instance()) SaveBindingOverrides(*prefs, overrides_);
}

void InputManager::ResetBindings() {
    overrides_.clear();
    // A capture still waiting is dropped as well, so the next key press does not create a new
    // override straight after the reset.
    capture_.reset();
    RebuildButtonMap();
    if (PreferenceStore* prefs = PreferenceStore::Instance()) {
        prefs->DeleteKey(kBindingsKey);
        prefs->Save();
    }
}

void InputManager::BeginRebindCapture(std::string_view logicalName, LayoutColumn column) {
    // Checked here as well as in Rebind, because a waiting capture holds back menu input and
    // should not start for a name that cannot be bound.
    if (FindMapping(shippedButtonMap, logicalName) == nullptr) {
        log::Warn("Cannot rebind \"{}\": the game does not read that input", logicalName);
        return;
    }
    capture_ = Capture{std::string(logicalName), column};
}

// Leaves captureEndedFrame_ alone, so menu input works again within the same frame.
void InputManager::CancelRebindCapture() {
    capture_.reset();
}

void InputManager::UpdateRebindCapture() {
    const InputState* input = Input();
    if (!capture_ || input == nullptr) return;
    const std::uint64_t frame = gameObject().world().time().frameCount;
    // Looked at before the other buttons, so Escape cancels and cannot itself be bound by a
    // capture.
    if (input->GetButtonDown("key_escape")) {
        capture_.reset();
        captureEndedFrame_ = frame;
        return;
    }
    for (const std::string& button : input->ButtonNames()) {
        // Mouse buttons are ignored, so a click in the menu is not taken as the new binding.
        if (button.starts_with("mouse_") || !input->GetButtonDown(button)) continue;
        // Copied out first, because the name and column are still needed after capture_ is
        // emptied.
        const Capture c = *capture_;
        capture_.reset();
        captureEndedFrame_ = frame;
        Rebind(c.name, c.column, BindingLayout{InputType::Key, {button}, {}});
        return;
    }
    for (const std::string& axis : input->AxisNames()) {
        const float v = input->GetAxis(axis);
        // Only pad axes pushed at least halfway count, so a resting stick with a little drift is
        // not bound. The direction is kept in the name: -0.7 on an axis stores it with a leading
        // '-', which ReadPlatformAxis turns round, so the same push later reads as positive.
        if (!axis.starts_with("pad_") || std::abs(v) < 0.5f) continue;
        const Capture c = *capture_;
        capture_.reset();
        captureEndedFrame_ = frame;
        Rebind(c.name, c.column, BindingLayout{InputType::Axis, {}, {v < 0.0f ? "-" + axis : axis}});
        return;
    }
}

}  // namespace hv::controls
