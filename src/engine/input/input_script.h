#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
// Frames count from 0, the first frame of the run.
struct InputScript {
    struct Event {
        std::uint64_t frame = 0;
        std::map<std::string, float> axes;
        std::map<std::string, bool> buttons;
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

private:
    InputState& input_;
    std::optional<InputScript> script_;
    std::size_t next_ = 0;
    std::uint64_t frameIndex_ = 0;
};

}  // namespace hv
