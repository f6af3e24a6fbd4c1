#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"

namespace hv {

class InputState;

// A timeline of logical input values for headless runs. Values hold until a later event changes them.
//
//   { "events": [
//       { "frame": 0,   "axes": { "Vertical": 1.0 } },
//       { "frame": 120, "axes": { "Vertical": 0.0, "Horizontal": -0.5 }, "buttons": { "btn_select": true } },
//       { "frame": 121, "buttons": { "btn_select": false } } ] }
//
// Frames count from 0, the first frame of the run. An event may also hold the accelerometer's reading
// in g on the screen's axes (see InputState::acceleration), or null for a sensor that went away, and
// fingers on the screen by number, each at x, y as fractions of the screen from its top-left corner
// (a finger held still stays down; null lifts it):
//
//       { "frame": 30, "acceleration": [0.2, 0.0, -0.98], "touches": { "1": [0.9, 0.8], "2": null } }
struct InputScript {
    struct Event {
        std::uint64_t frame = 0;
        std::map<std::string, float> axes;
        std::map<std::string, bool> buttons;
        bool setsAcceleration = false;
        std::optional<glm::vec3> acceleration;  // with setsAcceleration: empty is "no sensor"
        std::map<int, std::optional<glm::vec2>> touches;
    };
    std::vector<Event> events;  // sorted by frame

    // Parses the JSON text; on failure returns nothing and sets error to a message naming the problem.
    static std::optional<InputScript> Parse(const std::string& jsonText, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
};

// Applies an optional script, then latches button edges for the frame. Register it after every other
// input device so game code sees this frame's values.
class InputFrameSystem : public EngineSystem {
public:
    InputFrameSystem(InputState& input, std::optional<InputScript> script = std::nullopt);
    const char* SystemName() const override { return "input-frame"; }
    void BeginFrame(World& world) override;
    void HashState(StateHash& hash) const override;

    // Script fingers are touches with ids from here up, so they never meet the mouse or a real finger.
    static constexpr int kFirstTouchId = 3000;

private:
    void ApplyTouches(const std::map<int, std::optional<glm::vec2>>& touches);
    InputState& input_;
    std::optional<InputScript> script_;
    std::size_t next_ = 0;
    std::uint64_t frameIndex_ = 0;
};

}  // namespace hv
