/*
 * Reads a JSON timeline of input and plays it into InputState frame by frame. Parse checks each
 * event, fills typed values and sorts the result by frame; Load adds the file reading around it.
 * InputFrameSystem keeps a cursor into that sorted list, and each BeginFrame applies the events
 * that have come due and then lets InputState work out its button edges. Without a script that
 * last step still runs, so the system is needed for live input as well.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"

namespace hv {
namespace {

// A list of `count` numbers that each fit a float (a larger one would reach the game as infinity).
bool ReadNumbers(const nlohmann::json& list, std::size_t count, float* out) {
    // The length must match exactly: a list of two or four numbers is refused where three are
    // wanted. On failure out may be partly filled, so callers drop it.
    if (!list.is_array() || list.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!list[i].is_number()) return false;
        const double v = list[i].get<double>();
        // The test is a negated "at most", so that NaN would fail too. A value such as 1e39 is
        // refused, as a float ends near 3.4e38.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& jsonText, std::string& error) {
    using nlohmann::json;
    // The false turns exceptions off: bad text yields a discarded value, tested next.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        error = "the input script is not valid JSON";
        return std::nullopt;
    }
    // Two shapes are accepted: a bare list of events, or an object that holds the list under
    // "events".
    const json* list = &root;
    if (root.is_object()) {
        auto it = root.find("events");
        if (it == root.end()) {
            error = "the input script has no \"events\" list";
            return std::nullopt;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        error = "\"events\" must be a list";
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string where = "event " + std::to_string(i);
        if (!e.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        auto frame = e.find("frame");
        // A frame written as 1.0 is refused, because the JSON library keeps it as a floating-point
        // number. Values from 2^63 up turn negative in the signed read and are refused too, so the
        // unsigned read below gets a number in range.
        if (frame == e.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 0) {
            error = where + " needs a \"frame\" that is a whole number from 0";
            return std::nullopt;
        }
        Event event;
        event.frame = frame->get<std::uint64_t>();
        if (auto axes = e.find("axes"); axes != e.end()) {
            if (!axes->is_object()) {
                error = where + ": \"axes\" must map names to numbers";
                return std::nullopt;
            }
            for (const auto& [name, value] : axes->items()) {
                if (!value.is_number()) {
                    error = where + ": axis \"" + name + "\" is not a number";
                    return std::nullopt;
                }
                // A number beyond what a float holds would reach the game as infinity.
                const double v = value.get<double>();
                if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
                    error = where + ": axis \"" + name + "\" is out of range";
                    return std::nullopt;
                }
                event.axes[name] = static_cast<float>(v);
            }
        }
        if (auto buttons = e.find("buttons"); buttons != e.end()) {
            if (!buttons->is_object()) {
                error = where + ": \"buttons\" must map names to true/false";
                return std::nullopt;
            }
            for (const auto& [name, value] : buttons->items()) {
                if (!value.is_boolean() && !value.is_number_integer()) {
                    error = where + ": button \"" + name + "\" is not true/false";
                    return std::nullopt;
                }
                // Read whole: narrowing 4294967296 to an int would turn a pressed button into a released one.
                event.buttons[name] = value.is_boolean()           ? value.get<bool>()
                                      : value.is_number_unsigned() ? value.get<std::uint64_t>() != 0
                                                                   : value.get<std::int64_t>() != 0;
            }
        }
        if (auto acceleration = e.find("acceleration"); acceleration != e.end()) {
            // Set for null as well, since null is a real instruction here (no sensor). An event
            // without the key leaves the earlier reading alone.
            event.setsAcceleration = true;
            if (!acceleration->is_null()) {
                glm::vec3 reading;
                // Passing the address of x lets ReadNumbers fill x, y and z as three floats in a
                // row.
                if (!ReadNumbers(*acceleration, 3, &reading.x)) {
                    error = where + ": \"acceleration\" must be null or a list of three numbers";
                    return std::nullopt;
                }
                event.acceleration = reading;
            }
        }
        if (auto touches = e.find("touches"); touches != e.end()) {
            if (!touches->is_object()) {
                error = where + ": \"touches\" must map finger numbers to [x, y] or null";
                return std::nullopt;
            }
            for (const auto& [name, value] : touches->items()) {
                int finger = -1;
                const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), finger);
                // The whole name must be the number. For "1a" the conversion succeeds but stops at
                // the "a", so the end check refuses it.
                if (ec != std::errc() || end != name.data() + name.size() || finger < 0 || finger > 99) {
                    error = where + ": finger \"" + name + "\" is not a number from 0 to 99";
                    return std::nullopt;
                }
                if (value.is_null()) {
                    // The entry is stored with no position, which ApplyTouches reads as a lift.
                    // Leaving the finger out would mean that nothing changes.
                    event.touches[finger] = std::nullopt;
                    continue;
                }
                glm::vec2 at;
                if (!ReadNumbers(value, 2, &at.x)) {
                    error = where + ": finger \"" + name + "\" must be null or [x, y]";
                    return std::nullopt;
                }
                event.touches[finger] = at;
            }
        }
        script.events.push_back(std::move(event));
    }
    // Playback walks the list once from the front, so it must be in frame order. The stable sort
    // keeps events of one frame in file order, so when two of them set the same axis the later one
    // wins.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the input script " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parse knows nothing of the file, so its message gets the path in front.
    auto script = Parse(text.str(), error);
    if (!script) error = file.string() + ": " + error;
    return script;
}

InputFrameSystem::InputFrameSystem(InputState& input, std::optional<InputScript> script)
    : input_(input), script_(std::move(script)) {}

// The order matters: script values go in first, then InputState latches its edges, so a button set
// by an event for frame 120 reads as pressed in frame 120. The counter goes up last, which makes
// the first call frame 0.
void InputFrameSystem::BeginFrame(World&) {
    if (script_) {
        input_.SetLastDeviceKind("script");
        // The script's fingers age like real ones: lifted last frame, gone now; down last frame, held.
        auto& touches = input_.touches();
        // Ids below kFirstTouchId belong to other devices and are left as they are. Ended touches
        // go before new events apply, so a lifted finger shows its final phase for one whole
        // frame.
        std::erase_if(touches, [](const InputState::Touch& t) {
            return t.id >= kFirstTouchId && (t.phase == InputState::Touch::Phase::Ended ||
                                             t.phase == InputState::Touch::Phase::Canceled);
        });
        for (auto& t : touches)
            if (t.id >= kFirstTouchId) t.phase = InputState::Touch::Phase::Stationary;
        const auto& events = script_->events;
        // Several events may share a frame, so this loops until the next one lies in the future.
        // The cursor only moves forward, and each event is applied once.
        while (next_ < events.size() && events[next_].frame <= frameIndex_) {
            for (const auto& [name, value] : events[next_].axes) input_.SetAxis(name, value);
            for (const auto& [name, down] : events[next_].buttons) input_.SetButton(name, down);
            if (events[next_].setsAcceleration) input_.SetAcceleration(events[next_].acceleration);
            ApplyTouches(events[next_].touches);
            ++next_;
        }
    }
    input_.BeginFrame();
    ++frameIndex_;
}

void InputFrameSystem::ApplyTouches(const std::map<int, std::optional<glm::vec2>>& fingers) {
    if (fingers.empty()) return;
    const UiFrame* frame = UiFrame::Instance();
    // Without an interface frame a 1280 by 720 screen is assumed. There a finger at [0.9, 0.8]
    // lands at x = 0.9 * 1280 = 1152 and y = (1 - 0.8) * 720 = 144.
    const glm::vec2 screen = frame != nullptr ? glm::vec2(frame->screenSize) : glm::vec2(1280.0f, 720.0f);
    auto& touches = input_.touches();
    for (const auto& [finger, at] : fingers) {
        const int id = kFirstTouchId + finger;
        auto it = std::find_if(touches.begin(), touches.end(),
                               [id](const InputState::Touch& t) { return t.id == id; });
        if (!at) {
            // The touch keeps its last position and stays in the list until the next BeginFrame
            // removes it. Lifting a finger that is not down does nothing.
            if (it != touches.end()) it->phase = InputState::Touch::Phase::Ended;
            continue;
        }
        // Fractions from the top-left; touches count pixels from the bottom-left.
        const glm::vec2 position{at->x * screen.x, (1.0f - at->y) * screen.y};
        if (it == touches.end()) {
            touches.push_back({id, position, InputState::Touch::Phase::Began});
        } else {
            it->position = position;
            // A finger that landed in this same frame stays Began even if a second event moves it,
            // so game code does not miss the start of the touch.
            if (it->phase != InputState::Touch::Phase::Began) it->phase = InputState::Touch::Phase::Moved;
        }
    }
}

// The names come back sorted, so equal axis values give the same sequence of hash calls in each
// run.
void InputFrameSystem::HashState(StateHash& hash) const {
    for (const auto& name : input_.AxisNames()) {
        hash.Add(std::string_view(name));
        hash.Add(input_.GetAxis(name));
    }
}

}  // namespace hv
