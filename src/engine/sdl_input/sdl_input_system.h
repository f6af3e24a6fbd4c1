#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/engine_system.h"
#include "engine/input/input_state.h"

namespace hv::sdl_input {

// Reads SDL's keyboard, mouse, touch and game-controller events from the event hub and writes them into
// InputState under the names of sdl_input_names.h. Events are queued as the platform pumps them and
// applied in BeginFrame, after last frame's touches have aged (Began -> Stationary, Ended removed).
// Controllers are opened on hot-plug; SDL's built-in controller database is used, plus any
// gamecontrollerdb.txt passed in or named by SDL_GAMECONTROLLERCONFIG_FILE.
// The accelerometer comes from SDL's sensor API: the device's own where it has one, else the motion
// sensor of the first connected controller that carries one; unplugging that controller empties the
// reading (see InputState::acceleration). Fingers and the mouse button let go when the window loses
// focus, and the mouse button when it was released outside the window, so no touch stays held.
class SdlInputSystem : public EngineSystem {
public:
    explicit SdlInputSystem(InputState* input = nullptr, const std::string& controllerDatabase = {});
    ~SdlInputSystem() override;
    SdlInputSystem(const SdlInputSystem&) = delete;
    SdlInputSystem& operator=(const SdlInputSystem&) = delete;

    const char* SystemName() const override { return "sdl-input"; }
    void BeginFrame(World& world) override;

    // For tests and tools that feed events without the hub.
    void HandleEvent(const SDL_Event& event);
    void ApplyPending();

    // Names of connected controllers in the order they were connected.
    std::vector<std::string> ControllerNames() const;
    // Rumbles every controller that can: strengths 0..1, for `milliseconds`.
    void Rumble(float lowFrequency, float highFrequency, int milliseconds);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::string name;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
        bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
        bool hasAccelerometer = false;
        bool accelerationSeen = false;
        glm::vec3 acceleration{0.0f};  // SDL's reading, m/s^2
    };
    InputState& Input();
    void Apply(const SDL_Event& event);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);
    void PublishPads();
    int FingerId(SDL_FingerID finger);
    glm::vec2 ToBottomLeftPixels(float x, float y, bool normalised, Uint32 windowId) const;
    glm::vec2 ToTopLeftPixels(float x, float y, bool normalised, Uint32 windowId) const;
    glm::vec2 DrawableSize(Uint32 windowId) const;
    void SetTouch(int id, glm::vec2 position, InputState::Touch::Phase phase);
    void CancelTouches();
    void OpenDeviceAccelerometer();
    void PublishAcceleration();

    InputState* input_;
    int listener_ = 0;
    bool ownsSubsystems_ = false;
    std::vector<SDL_Event> pending_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<SDL_JoystickID> padOrder_;
    std::map<SDL_FingerID, int> fingerIds_;
    int nextFingerId_ = 1;  // 0 is the mouse
    float wheel_ = 0.0f;
    bool ownsSensors_ = false;
    SDL_Sensor* deviceAccelerometer_ = nullptr;
    bool deviceReadingSeen_ = false;
    glm::vec3 deviceReading_{0.0f};  // m/s^2
};

// SDL's accelerometer reading (m/s^2, the reaction to gravity: +9.8 up at rest) as the game reads it
// (in g along gravity), or nothing when a value is not a finite number.
std::optional<glm::vec3> AccelerationFromSdl(const float data[3]);

}  // namespace hv::sdl_input

namespace hv {
// The SDL input devices as an engine system for the app to register before the input frame system.
std::unique_ptr<EngineSystem> CreateSdlInputSystem();
}  // namespace hv
