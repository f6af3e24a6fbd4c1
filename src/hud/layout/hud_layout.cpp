/*
 * Turns JSON text into a HudLayout by laying checked values over built-in defaults. LoadHudLayout
 * reads the file and hands the text to ParseHudLayout, which starts from HudLayout::Defaults and
 * overwrites only what passes its checks, with Reader reporting what fails. The default maps
 * double as the list of accepted widget and text names, so a file can't introduce a name missing
 * there. Widget and FontSize are the lookups afterwards, and both have an answer for unknown
 * names.
 */
#include "hud/layout/hud_layout.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hv::hud {
namespace {

using nlohmann::json;

// Spelling and case must match exactly. The map is built once and shared, which lets ReadWidgets
// compare an iterator from one call with end() from another.
const std::map<std::string, ui::Anchor, std::less<>>& AnchorNames() {
    static const std::map<std::string, ui::Anchor, std::less<>> names = {
        {"TopLeft", ui::Anchor::TopLeft},         {"Top", ui::Anchor::Top},
        {"TopRight", ui::Anchor::TopRight},       {"Left", ui::Anchor::Left},
        {"Center", ui::Anchor::Center},           {"Right", ui::Anchor::Right},
        {"BottomLeft", ui::Anchor::BottomLeft},   {"Bottom", ui::Anchor::Bottom},
        {"BottomRight", ui::Anchor::BottomRight},
    };
    return names;
}

// Carries the source name and the optional message list through the parsing helpers. Its messages
// promise that the default stays, so Vec2 and Number write to `out` only after their checks pass.
struct Reader {
    std::string source;
    std::vector<std::string>* problems;
    void Problem(const std::string& path, const std::string& what) const {
        const std::string message = source + ": " + path + ": " + what + "; using the default";
        log::Error("{}", message);
        if (problems != nullptr) problems->push_back(message);
    }
    bool Vec2(const json& j, const std::string& path, glm::vec2& out, bool positive) const {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            Problem(path, "expected two numbers");
            return false;
        }
        const glm::vec2 v{j[0].get<float>(), j[1].get<float>()};
        // The limit applies to both signs and includes 10000 itself. `positive` also turns away
        // zero, so a size of [300, 0] fails while a position of [0, 96] passes.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || (positive && (v.x <= 0.0f || v.y <= 0.0f)) ||
            std::abs(v.x) > 10000.0f || std::abs(v.y) > 10000.0f) {
            Problem(path,
                    positive ? "expected sizes above 0 and below 10000" : "expected values within 10000");
            return false;
        }
        out = v;
        return true;
    }
    bool Number(const json& j, const std::string& path, float& out, float min, float max) const {
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min ||
            j.get<double>() > max) {
            Problem(path, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
            return false;
        }
        out = j.get<float>();
        return true;
    }
};

void ReadWidgets(const json& widgets, const Reader& r, HudLayout& layout) {
    if (!widgets.is_object()) {
        r.Problem("/widgets", "expected an object");
        return;
    }
    for (const auto& [name, value] : widgets.items()) {
        const std::string path = "/widgets/" + name;
        auto known = layout.widgets.find(name);
        if (known == layout.widgets.end()) {
            r.Problem(path, "unknown widget");
            continue;
        }
        if (!value.is_object()) {
            r.Problem(path, "expected an object");
            continue;
        }
        // Edits go to a copy, so a widget is taken whole or not at all: a valid anchor next to a
        // size of [0, 50] is dropped with it, and the widget keeps its earlier placement. Keys
        // left out keep their values.
        WidgetPlacement placement = known->second;
        bool ok = true;
        if (auto a = value.find("anchor"); a != value.end()) {
            auto anchor = a->is_string() ? AnchorNames().find(a->get<std::string>()) : AnchorNames().end();
            if (anchor == AnchorNames().end()) {
                r.Problem(path + "/anchor",
                          "expected one of TopLeft, Top, TopRight, Left, Center, Right, "
                          "BottomLeft, Bottom, BottomRight");
                ok = false;
            } else {
                placement.anchor = anchor->second;
            }
        }
        // &= doesn't short-circuit, so a bad position is reported even when the anchor or size has
        // already failed.
        if (auto s = value.find("size"); s != value.end())
            ok &= r.Vec2(*s, path + "/size", placement.size, true);
        if (auto p = value.find("position"); p != value.end())
            ok &= r.Vec2(*p, path + "/position", placement.position, false);
        if (ok) known->second = placement;
    }
}

// Unlike a widget, a section with one bad number still takes the good ones; equal speeds discard
// it whole.
void ReadSpeedometer(const json& j, const Reader& r, SpeedometerSettings& s) {
    if (!j.is_object()) {
        r.Problem("/speedometer", "expected an object");
        return;
    }
    SpeedometerSettings read = s;
    const std::pair<const char*, float*> fields[] = {
        {"minSpeed", &read.minSpeed},
        {"maxSpeed", &read.maxSpeed},
        {"minSpeedScaled", &read.minSpeedScaled},
        {"maxSpeedScaled", &read.maxSpeedScaled},
        {"angleMultiplier", &read.angleMultiplier},
        {"angleConstant", &read.angleConstant},
        {"dialMaxMph", &read.dialMaxMph},
    };
    for (const auto& [key, target] : fields)
        if (auto it = j.find(key); it != j.end())
            r.Number(*it, std::string("/speedometer/") + key, *target, -1e5f, 1e5f);
    // Checked once all fields are read, since either speed may be a default. With minSpeed left at
    // 0, a file giving maxSpeed 0 and a new angleMultiplier loses both.
    if (read.maxSpeed == read.minSpeed) {
        r.Problem("/speedometer", "minSpeed and maxSpeed must differ");
        return;
    }
    s = read;
}

}  // namespace

// Lists the same names as the widget keys in Defaults; a widget added in one place has to be added
// in the other.
const std::vector<std::string>& HudLayout::WidgetNames() {
    static const std::vector<std::string> names = {"speedPanel", "radioPanel",  "radioButton",
                                                   "damage",     "notice",      "speedometer",
                                                   "popup",      "milesDriven", "odometer"};
    return names;
}

// Reference size, width-or-height match and speedometer values come from the member initialisers;
// only the two maps are filled here.
HudLayout HudLayout::Defaults() {
    using ui::Anchor;
    HudLayout layout;
    layout.widgets = {
        {"speedPanel", {Anchor::TopLeft, {300, 84}, {16, 96}}},
        {"radioPanel", {Anchor::TopRight, {400, 170}, {16, 184}}},
        {"radioButton", {Anchor::TopRight, {76, 76}, {16, 96}}},
        {"damage", {Anchor::Top, {260, 56}, {0, 96}}},
        {"notice", {Anchor::Center, {600, 88}, {0, 40}}},
        {"speedometer", {Anchor::Bottom, {210, 210}, {0, 12}}},
        {"popup", {Anchor::Center, {640, 340}, {0, 0}}},
        {"milesDriven", {Anchor::Bottom, {520, 70}, {0, 24}}},
        {"odometer", {Anchor::TopLeft, {300, 40}, {16, 188}}},
    };
    layout.fontSizes = {{"speed", 26},     {"siren", 20},  {"radioTitle", 24}, {"radioBody", 20},
                        {"button", 22},    {"notice", 24}, {"damage", 24},     {"popupTitle", 32},
                        {"popupBody", 24}, {"dial", 15},   {"miles", 24},      {"odometer", 20}};
    return layout;
}

// An unknown name gets a centred 100 by 100 placement instead of an error. The reference points
// either at that shared fallback or into this layout's map, so it must not outlive the layout.
const WidgetPlacement& HudLayout::Widget(std::string_view name) const {
    static const WidgetPlacement fallback;
    auto it = widgets.find(name);
    return it != widgets.end() ? it->second : fallback;
}

float HudLayout::FontSize(std::string_view name) const {
    auto it = fontSizes.find(name);
    return it != fontSizes.end() ? it->second : 22.0f;
}

// Absent keys are not problems, and unknown top-level keys pass unnoticed.
HudLayout ParseHudLayout(const std::string& text, const std::string& sourceName,
                         std::vector<std::string>* problems) {
    HudLayout layout = HudLayout::Defaults();
    const Reader r{sourceName, problems};
    // The false turns exceptions off, so malformed text comes back as a discarded value and the
    // untouched defaults are returned.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        r.Problem("/", "not a JSON object");
        return layout;
    }
    if (auto it = root.find("referenceSize"); it != root.end())
        r.Vec2(*it, "/referenceSize", layout.referenceSize, true);
    if (auto it = root.find("matchWidthOrHeight"); it != root.end())
        r.Number(*it, "/matchWidthOrHeight", layout.matchWidthOrHeight, 0.0f, 1.0f);
    if (auto it = root.find("widgets"); it != root.end()) ReadWidgets(*it, r, layout);
    if (auto it = root.find("fontSizes"); it != root.end()) {
        if (!it->is_object()) {
            r.Problem("/fontSizes", "expected an object");
        } else {
            for (const auto& [name, value] : it->items()) {
                auto known = layout.fontSizes.find(name);
                if (known == layout.fontSizes.end())
                    r.Problem("/fontSizes/" + name, "unknown text");
                else
                    r.Number(value, "/fontSizes/" + name, known->second, 6.0f, 200.0f);
            }
        }
    }
    if (auto it = root.find("speedometer"); it != root.end()) ReadSpeedometer(*it, r, layout.speedometer);
    return layout;
}

// A file that can't be opened is reported here; an empty one opens, then fails in ParseHudLayout
// as not being JSON. Both end in the defaults.
HudLayout LoadHudLayout(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const std::string message = file.string() + ": cannot be read; using the built-in HUD layout";
        log::Error("{}", message);
        if (problems != nullptr) problems->push_back(message);
        return HudLayout::Defaults();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHudLayout(text.str(), file.string(), problems);
}

}  // namespace hv::hud
