#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace hv::hud {

struct WidgetPlacement {
    ui::Anchor anchor = ui::Anchor::Center;
    glm::vec2 size{100.0f};    // reference pixels
    glm::vec2 position{0.0f};  // reference pixels, inward from the anchored edge
    ui::RectPlacement ToPlacement() const { return ui::RectPlacement::At(anchor, size, position); }
};

struct SpeedometerSettings {
    float minSpeed = 0.0f, maxSpeed = 44.704f;  // controller speed, metres per second
    float minSpeedScaled = 0.0f, maxSpeedScaled = 1.0f;
    float angleMultiplier = 240.0f, angleConstant = 120.0f;  // degrees
    float dialMaxMph = 100.0f;                               // the number printed at the dial's end
};

// Where the HUD's widgets sit, their text sizes and the speedometer's scale: content/hud/hud_layout.json.
struct HudLayout {
    glm::vec2 referenceSize{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    std::map<std::string, WidgetPlacement, std::less<>> widgets;
    std::map<std::string, float, std::less<>> fontSizes;
    SpeedometerSettings speedometer;

    const WidgetPlacement& Widget(std::string_view name) const;
    float FontSize(std::string_view name) const;

    // The layout the game ships with; what a broken file falls back to.
    static HudLayout Defaults();
    static const std::vector<std::string>& WidgetNames();
};

// Reads and checks the file. Every problem is logged with the file and the value's path and that value
// falls back to its default, so a damaged file never leaves the HUD without a widget. `problems`, when
// given, receives the messages.
HudLayout LoadHudLayout(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
HudLayout ParseHudLayout(const std::string& text, const std::string& sourceName,
                         std::vector<std::string>* problems = nullptr);

}  // namespace hv::hud
