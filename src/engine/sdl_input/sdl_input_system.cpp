/*
 * Queues SDL events as the event hub delivers them and turns them into input state once per frame.
 * BeginFrame ages the touch list, replays the queue through Apply in arrival order, then publishes
 * the wheel total and the current acceleration. Controller events first update a per-pad record,
 * and the merged result of the connected pads is written out from there. Mouse and finger
 * positions pass through shared coordinate helpers, so both end up in drawable pixels. The
 * listener and the rumble handler hold a pointer to this object, so the destructor detaches both
 * before closing devices.
 */
#include "engine/sdl_input/sdl_input_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/ui_frame.h"
#include "engine/sdl/sdl_event_hub.h"
#include "engine/sdl_input/sdl_input_names.h"

namespace hv::sdl_input {

using Phase = InputState::Touch::Phase;

SdlInputSystem::SdlInputSystem(InputState* input, const std::string& controllerDatabase) : input_(input) {
    // SDL counts subsystem initialisations, so the flag records that the destructor owes a
    // matching quit. On failure the system carries on and still listens to the hub.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
        ownsSubsystems_ = true;
    } else {
        log::Warn("Game controllers unavailable: {}", SDL_GetError());
    }
    // The mouse is turned into finger 0 here; SDL's own copies would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string database = controllerDatabase;
    // A path passed in wins over the environment variable; with neither, no mapping file is
    // loaded.
    if (database.empty())
        if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE")) database = env;
    if (!database.empty()) {
        const int added = SDL_GameControllerAddMappingsFromFile(database.c_str());
        if (added < 0)
            log::Warn("Controller database {} not read: {}", database, SDL_GetError());
        else
            log::Info("Controller database {}: {} mappings", database, added);
    }
    // Started apart from the controllers, so a machine without sensor support loses just the tilt
    // reading.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        ownsSensors_ = true;
        OpenDeviceAccelerometer();
    } else {
        log::Info("No sensors: {}", SDL_GetError());
    }
    listener_ = sdl::AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
    // Controllers plugged in before start-up also arrive as device-added events on the first pump.
}

SdlInputSystem::~SdlInputSystem() {
    // Detached first so that no event reaches a half-destroyed object. Devices must be closed
    // before the subsystems they belong to are quit.
    sdl::RemoveEventListener(listener_);
    Input().SetRumbleHandler(nullptr);  // the handler points at this system
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (deviceAccelerometer_ != nullptr) SDL_SensorClose(deviceAccelerometer_);
    if (ownsSensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (ownsSubsystems_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Resolved anew on each call: the state given to the constructor, else the current global
// instance, else the fallback. Callers should not keep the reference beyond the current operation,
// since the global instance may appear later.
InputState& SdlInputSystem::Input() {
    if (input_ != nullptr) return *input_;
    static InputState fallback;  // no game input state yet: keep working, drop the values
    return InputState::Instance() != nullptr ? *InputState::Instance() : fallback;
}

// Copies the event and does nothing else, so input state doesn't change halfway through a frame
// while events are being pumped.
void SdlInputSystem::HandleEvent(const SDL_Event& event) {
    pending_.push_back(event);
}

void SdlInputSystem::BeginFrame(World&) {
    ApplyPending();
}

void SdlInputSystem::ApplyPending() {
    InputState& input = Input();
    auto& touches = input.touches();
    // Finished touches are dropped here, one frame late, so the game has a whole frame in which to
    // see Ended or Canceled.
    std::erase_if(touches, [](const InputState::Touch& t) {
        return t.phase == Phase::Ended || t.phase == Phase::Canceled;
    });
    // Must come before the events are applied: a finger with no event this frame then reads
    // Stationary, and one that moves is set to Moved again below.
    for (auto& t : touches) t.phase = Phase::Stationary;
    wheel_ = 0.0f;
    // Taking the queue into a local keeps the loop valid if an event is queued while it runs. The
    // clear is needed because a moved-from vector has no guaranteed contents.
    const std::vector<SDL_Event> events = std::move(pending_);
    pending_.clear();
    for (const SDL_Event& e : events) Apply(e);
    // Touchpads count as indirect touch devices; only a screen that is touched directly asks for the
    // touch layout.
    bool touchScreen = false;
    for (int i = 0; i < SDL_GetNumTouchDevices() && !touchScreen; ++i)
        touchScreen = SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT;
    input.SetHasTouchScreen(touchScreen);
    // Written even when zero, otherwise the last notch would keep scrolling in later frames.
    input.SetAxis("mouse_wheel", wheel_);
    PublishAcceleration();
}

// The sign flip turns the upward reaction into the direction of gravity: {0, 9.80665, 0} at rest
// becomes -1 g on y. `data` must hold at least three floats.
std::optional<glm::vec3> AccelerationFromSdl(const float data[3]) {
    const glm::vec3 reading{data[0], data[1], data[2]};
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z))
        return std::nullopt;
    return -reading / SDL_STANDARD_GRAVITY;
}

void SdlInputSystem::OpenDeviceAccelerometer() {
    // Keeps the first accelerometer that opens; one that fails is logged and the search goes on to
    // the next.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        deviceAccelerometer_ = SDL_SensorOpen(i);
        if (deviceAccelerometer_ != nullptr) {
            const char* name = SDL_SensorGetDeviceName(i);
            log::Info("Accelerometer: {}", name != nullptr ? name : "(unnamed)");
            return;
        }
        log::Warn("Accelerometer {} could not be opened: {}", i, SDL_GetError());
    }
}

void SdlInputSystem::PublishAcceleration() {
    InputState& input = Input();
    // A device sensor takes priority, but not before its first reading has arrived, as the initial
    // zero vector would look like free fall. The same applies to each pad below, tried in
    // connection order.
    if (deviceAccelerometer_ != nullptr && deviceReadingSeen_) {
        input.SetAcceleration(AccelerationFromSdl(&deviceReading_.x));
        return;
    }
    for (SDL_JoystickID id : padOrder_) {
        const Pad& pad = pads_.at(id);
        if (pad.hasAccelerometer && pad.accelerationSeen) {
            input.SetAcceleration(AccelerationFromSdl(&pad.acceleration.x));
            return;
        }
    }
    // Clears the value explicitly, so a reading from an unplugged pad doesn't linger.
    input.SetAcceleration(std::nullopt);
}

void SdlInputSystem::CancelTouches() {
    // Touches that already ended normally keep that phase, so a completed tap isn't turned into a
    // cancelled one. Cancelled entries stay listed until the next ApplyPending removes them.
    for (InputState::Touch& t : Input().touches())
        if (t.phase != Phase::Ended) t.phase = Phase::Canceled;
    // A finger still on the screen gets a new number with its next event, and SetTouch ignores it
    // until it goes down again.
    fingerIds_.clear();
}

glm::vec2 SdlInputSystem::ToBottomLeftPixels(float x, float y, bool normalised, Uint32 windowId) const {
    const glm::vec2 p = ToTopLeftPixels(x, y, normalised, windowId);
    // Flips y against the drawable height: on a 1280x720 drawable, a finger at (0.25, 0.25) is
    // (320, 180) from the top-left and (320, 540) from the bottom-left.
    return {p.x, DrawableSize(windowId).y - p.y};
}

glm::vec2 SdlInputSystem::ToTopLeftPixels(float x, float y, bool normalised, Uint32 windowId) const {
    const glm::vec2 drawable = DrawableSize(windowId);
    // A finger can be lifted past the window's edge; it ends where it left the screen.
    if (normalised) return glm::clamp(glm::vec2(x, y), 0.0f, 1.0f) * drawable;
    // Mouse positions come in window points, which differ from pixels on high-density displays: a
    // window 1280 points and 2560 pixels wide gives 2, so x = 100 becomes 200. The width check
    // avoids dividing by zero.
    float pixelsPerPoint = 1.0f;
    if (const UiFrame* frame = UiFrame::Instance()) {
        pixelsPerPoint = frame->pixelsPerPoint;
    } else if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, pw = 0;
        SDL_GetWindowSize(window, &w, nullptr);
        SDL_GetWindowSizeInPixels(window, &pw, nullptr);
        if (w > 0) pixelsPerPoint = float(pw) / float(w);
    }
    return glm::vec2(x, y) * pixelsPerPoint;
}

glm::vec2 SdlInputSystem::DrawableSize(Uint32 windowId) const {
    // The UI frame's size is preferred, so touches line up with the layout being drawn; the window
    // is asked when there is no frame, and the fixed size serves when neither exists.
    if (const UiFrame* frame = UiFrame::Instance()) return glm::vec2(frame->screenSize);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        return {float(w), float(h)};
    }
    return {1280.0f, 720.0f};
}

void SdlInputSystem::SetTouch(int id, glm::vec2 position, Phase phase) {
    auto& touches = Input().touches();
    auto it =
        std::find_if(touches.begin(), touches.end(), [id](const InputState::Touch& t) { return t.id == id; });
    // Each id has at most one entry: a new one is added just for Began, and later phases update it
    // in place. A lift for an id without an entry is therefore harmless, which the mouse motion
    // case relies on.
    if (it == touches.end()) {
        if (phase != Phase::Began) return;  // a move or lift of a finger we never saw go down
        touches.push_back({id, position, Phase::Began});
        return;
    }
    it->position = position;
    // A finger that went down this frame stays Began until the next frame, even if it moved.
    if (phase == Phase::Moved && it->phase == Phase::Began) return;
    it->phase = phase;
}

int SdlInputSystem::FingerId(SDL_FingerID finger) {
    auto it = fingerIds_.find(finger);
    if (it != fingerIds_.end()) return it->second;
    // Numbers are not reused, so a new finger can't be confused with a finished touch still in the
    // list, even if SDL hands out the same finger id again.
    return fingerIds_[finger] = nextFingerId_++;
}

void SdlInputSystem::Apply(const SDL_Event& e) {
    InputState& input = Input();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events for a key that is already held; they carry
            // no change.
            if (e.key.repeat) break;
            input.SetButton(KeyName(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            input.SetLastDeviceKind("keyboard");
            break;
        case SDL_MOUSEMOTION: {
            // Skips mouse events SDL makes up from fingers, which would otherwise add a second
            // touch under id 0.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p =
                ToTopLeftPixels(float(e.motion.x), float(e.motion.y), false, e.motion.windowID);
            input.SetAxis("mouse_x", p.x);
            input.SetAxis("mouse_y", p.y);
            const glm::vec2 at =
                ToBottomLeftPixels(float(e.motion.x), float(e.motion.y), false, e.motion.windowID);
            // Plain hovering also takes the Ended branch, where SetTouch finds no entry for id 0
            // and does nothing.
            if (e.motion.state & SDL_BUTTON_LMASK)
                SetTouch(0, at, Phase::Moved);
            else
                SetTouch(0, at, Phase::Ended);  // the button came up outside the window, unseen
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            input.SetButton(MouseButtonName(e.button.button), down);
            // The left button alone doubles as a finger; the others are reported purely as
            // buttons.
            if (e.button.button == SDL_BUTTON_LEFT) {
                SetTouch(0,
                         ToBottomLeftPixels(float(e.button.x), float(e.button.y), false, e.button.windowID),
                         down ? Phase::Began : Phase::Ended);
                input.SetLastDeviceKind("touch");
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // Summed because several wheel events can fall in one frame: two of 0.5 give one
            // notch.
            wheel_ += e.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId);
            const glm::vec2 p = ToBottomLeftPixels(e.tfinger.x, e.tfinger.y, true, e.tfinger.windowID);
            const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Began
                                : e.type == SDL_FINGERUP ? Phase::Ended
                                                         : Phase::Moved;
            SetTouch(id, p, phase);
            // Forgotten after SetTouch has used the number, so the next finger down starts as a
            // new touch.
            if (e.type == SDL_FINGERUP) fingerIds_.erase(e.tfinger.fingerId);
            input.SetLastDeviceKind("touch");
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelTouches();
            break;
        case SDL_SENSORUPDATE:
            if (deviceAccelerometer_ != nullptr &&
                e.sensor.which == SDL_SensorGetInstanceID(deviceAccelerometer_)) {
                deviceReading_ = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
                deviceReadingSeen_ = true;
            }
            break;
        case SDL_CONTROLLERSENSORUPDATE: {
            auto it = pads_.find(e.csensor.which);
            // Other motion sensors, such as gyroscopes, send this event too and must not overwrite
            // the acceleration.
            if (it == pads_.end() || e.csensor.sensor != SDL_SENSOR_ACCEL) break;
            it->second.acceleration = {e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]};
            it->second.accelerationSeen = true;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` here, but an instance id in the removal and in
            // the button, axis and sensor events. The two are not interchangeable.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            // The range check protects the fixed-size array, and events from pads that were not
            // opened are dropped.
            if (it == pads_.end() || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) break;
            it->second.buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            input.SetLastDeviceKind("controller");
            PublishPads();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end() || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
            const float v = NormalizeAxis(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value);
            // Jitter inside the dead zone becomes exactly 0, so a resting stick can't take over as
            // the last used device. The zero is still stored, which lets a released stick return
            // to rest.
            if (v != 0.0f) input.SetLastDeviceKind("controller");
            it->second.axes[e.caxis.axis] = v;
            PublishPads();
            break;
        }
        default:
            break;
    }
}

void SdlInputSystem::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Opening a pad twice would raise SDL's reference count, while CloseController closes it once.
    if (pads_.count(instance) != 0) return;  // SDL also announces pads present at start-up
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log::Warn("Controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = controller;
    const char* name = SDL_GameControllerName(controller);
    pad.name = name != nullptr ? name : "";
    log::Info("Controller connected: {}", pad.name);
    // Having the sensor isn't enough: SDL sends its readings after it has been enabled.
    if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
        pad.hasAccelerometer = true;
        log::Info("Controller {} has a motion sensor: it can steer by tilt", pad.name);
    }
    // The map and the order list must hold the same ids, because lookups by order use at(), which
    // throws on a missing one. The map copy now owns the controller handle.
    pads_[instance] = pad;
    padOrder_.push_back(instance);
}

void SdlInputSystem::CloseController(SDL_JoystickID instance) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    log::Info("Controller disconnected: {}", it->second.name);
    // The handle is closed while the entry still exists, and the pads are published after both
    // containers have dropped it, so its values no longer count.
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    std::erase(padOrder_, instance);
    PublishPads();  // its held buttons and pushed sticks let go
}

void SdlInputSystem::PublishPads() {
    InputState& input = Input();
    input.SetJoystickNames(ControllerNames());
    // Captures this object, which is why the destructor has to clear the handler.
    input.SetRumbleHandler([this](float low, float high, int ms) { Rumble(low, high, ms); });
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        bool down = false;
        // Recomputed from all pads rather than from the one event: if two pads hold "pad_a" and
        // one lets go, the button stays down.
        for (const auto& [id, pad] : pads_) down = down || pad.buttons[b];
        input.SetButton(PadButtonName(SDL_GameControllerButton(b)), down);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        float value = 0.0f;
        // Compares by magnitude but keeps the sign: -0.8 on one pad beats 0.3 on another and is
        // published as -0.8. On a tie the lower instance id wins.
        for (const auto& [id, pad] : pads_)
            if (std::abs(pad.axes[a]) > std::abs(value)) value = pad.axes[a];
        input.SetAxis(PadAxisName(SDL_GameControllerAxis(a)), value);
    }
}

std::vector<std::string> SdlInputSystem::ControllerNames() const {
    std::vector<std::string> names;
    for (SDL_JoystickID id : padOrder_) names.push_back(pads_.at(id).name);
    return names;
}

void SdlInputSystem::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    // Clamping first keeps the conversion in range: 0.5 becomes 32767 and anything above 1 becomes
    // 65535. A negative duration is treated as 0.
    auto strength = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(pad.controller, strength(lowFrequency), strength(highFrequency),
                                 Uint32(std::max(0, milliseconds)));
}

}  // namespace hv::sdl_input

namespace hv {
std::unique_ptr<EngineSystem> CreateSdlInputSystem() {
    // With the default arguments, the system uses the global input state and looks to the
    // environment variable for a controller database.
    return std::make_unique<sdl_input::SdlInputSystem>();
}
}  // namespace hv
