/*
 * Holds named axes and buttons between the devices that set them and the game code that reads
 * them. An axis value can be read as soon as it is set, but a button goes through two stages:
 * SetButton records the raw state and the changes, and BeginFrame turns them into held, pressed
 * and released for the frame. Setters therefore have to run before BeginFrame, and button queries
 * after it.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace hv {

void InputState::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        // A quick tap gives held and pressed now, then released in the next frame.
        const bool was = b.held;
        // A press and release between two frames still shows as held for one frame.
        b.held = b.down || (!was && b.pressSeen);
        // Let go and pressed again between two frames (a fast double tap) is a new press as well.
        b.pressed = b.held && (!was || (b.releaseSeen && b.pressSeen));
        b.released = was && !b.held;
        b.pressSeen = false;
        b.releaseSeen = false;
    }
}

void InputState::SetAxis(std::string_view name, float value) {
    axes_[std::string(name)] = value;
}

void InputState::SetButton(std::string_view name, bool down) {
    Button& b = buttons_[std::string(name)];
    // Only a change counts, so setting the same state again makes no new press.
    if (down && !b.down) b.pressSeen = true;
    if (!down && b.down) b.releaseSeen = true;
    b.down = down;
}

float InputState::GetAxis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

bool InputState::GetButton(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.held;
}

bool InputState::GetButtonDown(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.pressed;
}

bool InputState::GetButtonUp(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.released;
}

std::vector<std::string> InputState::AxisNames() const {
    std::vector<std::string> names;
    for (const auto& [n, v] : axes_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> InputState::ButtonNames() const {
    std::vector<std::string> names;
    for (const auto& [n, v] : buttons_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

void InputState::Clear() {
    axes_.clear();
    // Forgetting a held button reports no release for it.
    buttons_.clear();
    touches_.clear();
    acceleration_.reset();
}

}  // namespace hv
