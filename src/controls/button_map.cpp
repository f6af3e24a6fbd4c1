/*
 * Builds the table that gives each logical input one layout per device column, and turns it to and
 * from JSON. DefaultButtonMap makes the full table in code. MergeButtonMap copies such a table,
 * finds the row for a JSON entry with FindMapping and replaces single columns once LayoutFromJson
 * has accepted them. Columns go by position throughout: the LayoutColumn value, the slot in a
 * row's layouts and the slot in the column name table are the same number.
 */
#include "controls/button_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace hv::controls {

namespace {

// Same order as LayoutColumn; a swap here would quietly hand one device's bindings to another. The
// strings double as JSON keys, and a column key not listed here is skipped by MergeButtonMap
// without a reported problem.
constexpr std::array<std::string_view, kLayoutColumnCount> kColumnNames = {"keyboard", "xbox",   "sony",
                                                                           "sony_ds3", "amazon", "default"};

BindingLayout Keys(std::vector<std::string> keys) {
    return {InputType::Key, std::move(keys), {}};
}
BindingLayout Axes(std::vector<std::string> axes) {
    return {InputType::Axis, {}, std::move(axes)};
}

// Every pad family the device layer knows reports the same positional names, so the pad columns start
// from one layout and differ where the devices do.
ButtonMapping Row(std::string name, BindingLayout keyboard, const BindingLayout& pad) {
    ButtonMapping m;
    m.refName = std::move(name);
    m.Column(LayoutColumn::Keyboard) = std::move(keyboard);
    // Each column gets its own copy of the pad layout, so DefaultButtonMap can change the Amazon
    // or SonyDS3 one later without touching the rest.
    for (LayoutColumn c : {LayoutColumn::Xbox, LayoutColumn::Sony, LayoutColumn::SonyDS3,
                           LayoutColumn::Amazon, LayoutColumn::Default})
        m.Column(c) = pad;
    return m;
}

}  // namespace

std::string_view ColumnName(LayoutColumn column) {
    return kColumnNames[static_cast<std::size_t>(column)];
}

bool ColumnFromName(std::string_view name, LayoutColumn& out) {
    for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
        if (kColumnNames[i] == name) {
            out = static_cast<LayoutColumn>(i);
            return true;
        }
    }
    return false;
}

// The same sixteen names, in the same order, as the rows of DefaultButtonMap. MergeButtonMap
// checks names against the rows, so an input added only to this list would still be reported as
// unknown.
const std::vector<std::string>& LogicalInputNames() {
    static const std::vector<std::string> names = {
        "btn_select",          "btn_start",   "btn_top",
        "btn_right",           "btn_bottom",  "btn_left",
        "right_bumper",        "left_bumper", "right_trigger",
        "left_trigger",        "dpad_up",     "dpad_down",
        "dpad_left",           "dpad_right",  "left_analog_horizontal",
        "left_analog_vertical"};
    return names;
}

ButtonMap DefaultButtonMap() {
    // Keyboard: W/S or up/down to drive and brake, A/D or left/right to steer, Shift for the handbrake,
    // Q for the trailer, C for the camera, E for the siren, Escape to go back.
    ButtonMap map = {
        Row("btn_select", Keys({"key_escape", "key_backspace", "key_ac_back"}), Keys({"pad_back"})),
        Row("btn_start", Keys({"key_return", "key_kp_enter"}), Keys({"pad_start"})),
        Row("btn_top", Keys({"key_c"}), Keys({"pad_y"})),
        Row("btn_right", Keys({"key_e"}), Keys({"pad_b"})),
        Row("btn_bottom", Keys({}), Keys({"pad_a"})),
        Row("btn_left", Keys({}), Keys({"pad_x"})),
        Row("right_bumper", Keys({"key_q"}), Keys({"pad_rightshoulder"})),
        Row("left_bumper", Keys({"key_left_shift", "key_right_shift", "key_space"}),
            Keys({"pad_leftshoulder"})),
        Row("right_trigger", Keys({}), Axes({"pad_righttrigger"})),
        Row("left_trigger", Keys({}), Axes({"pad_lefttrigger"})),
        Row("dpad_up", Keys({"key_w", "key_up"}), Keys({"pad_dpup"})),
        Row("dpad_down", Keys({"key_s", "key_down"}), Keys({"pad_dpdown"})),
        Row("dpad_left", Keys({"key_a", "key_left"}), Keys({"pad_dpleft"})),
        Row("dpad_right", Keys({"key_d", "key_right"}), Keys({"pad_dpright"})),
        Row("left_analog_horizontal", Axes({"Horizontal"}), Axes({"pad_leftx"})),
        Row("left_analog_vertical", Axes({}), Axes({"pad_lefty"})),
    };
    // Fire TV remotes send the system back key and use the menu key as start; their select is the A
    // position.
    FindMapping(map, "btn_select")->Column(LayoutColumn::Amazon) = Keys({"pad_back", "key_ac_back"});
    // The lookups are dereferenced unchecked, which relies on the btn_select and btn_start rows
    // built above.
    FindMapping(map, "btn_start")->Column(LayoutColumn::Amazon) = Keys({"pad_start", "key_menu"});
    // Third-generation Sony pads report the home button where others have back.
    FindMapping(map, "btn_select")->Column(LayoutColumn::SonyDS3) = Keys({"pad_back", "pad_guide"});
    return map;
}

// Gives the first row with that name, or null. The pointer leads into the map's own storage, so
// adding or removing rows can leave it dangling.
const ButtonMapping* FindMapping(const ButtonMap& map, std::string_view refName) {
    for (const ButtonMapping& m : map)
        if (m.refName == refName) return &m;
    return nullptr;
}

ButtonMapping* FindMapping(ButtonMap& map, std::string_view refName) {
    for (ButtonMapping& m : map)
        if (m.refName == refName) return &m;
    return nullptr;
}

// Both lists are written whatever the type, even when empty, so that reading the layout back gives
// an equal one.
nlohmann::json LayoutToJson(const BindingLayout& layout) {
    nlohmann::json j;
    j["type"] = layout.type == InputType::Key ? "Key" : "Axis";
    j["keys"] = layout.keys;
    j["axes"] = layout.axes;
    return j;
}

nlohmann::json ButtonMapToJson(const ButtonMap& map) {
    nlohmann::json bindings = nlohmann::json::array();
    for (const ButtonMapping& m : map) {
        nlohmann::json entry;
        entry["name"] = m.refName;
        for (std::size_t c = 0; c < kLayoutColumnCount; ++c)
            entry[std::string(kColumnNames[c])] = LayoutToJson(m.layouts[c]);
        bindings.push_back(std::move(entry));
    }
    return {{"schemaVersion", 1}, {"bindings", std::move(bindings)}};
}

namespace {

// A missing field counts as an empty list, so a Key layout may leave out "axes". On failure `out`
// may already hold the names before the bad item.
bool NameList(const nlohmann::json& value, const char* field, std::vector<std::string>& out,
              std::string& error) {
    out.clear();
    if (!value.contains(field)) return true;
    const nlohmann::json& list = value.at(field);
    if (!list.is_array()) {
        error = std::string("\"") + field + "\" is not a list";
        return false;
    }
    for (const nlohmann::json& item : list) {
        // The type test has to come first, because get_ref throws on a value that is not a string.
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            error = std::string("\"") + field + "\" holds something that is not a name";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

}  // namespace

bool LayoutFromJson(const nlohmann::json& value, BindingLayout& out, std::string& error) {
    if (!value.is_object()) {
        error = "layout is not an object";
        return false;
    }
    // Filled on the side and moved to `out` at the end, so a layout that fails halfway leaves the
    // caller's one unchanged.
    BindingLayout layout;
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string()) {
        error = "layout has no \"type\"";
        return false;
    }
    if (*type == "Key") {
        layout.type = InputType::Key;
    } else if (*type == "Axis") {
        layout.type = InputType::Axis;
    } else {
        error = "unknown type \"" + type->get<std::string>() + "\" (Key or Axis)";
        return false;
    }
    if (!NameList(value, "keys", layout.keys, error) || !NameList(value, "axes", layout.axes, error))
        return false;
    out = std::move(layout);
    return true;
}

ButtonMap MergeButtonMap(const ButtonMap& fallback, const nlohmann::json& json,
                         std::vector<std::string>& problems) {
    ButtonMap map = fallback;
    if (!json.is_object() || !json.contains("bindings") || !json.at("bindings").is_array()) {
        problems.push_back("no \"bindings\" list");
        return map;
    }
    const nlohmann::json& bindings = json.at("bindings");
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const nlohmann::json& entry = bindings[i];
        const std::string where = "bindings[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string()) {
            problems.push_back(where + ": entry has no \"name\"");
            continue;
        }
        const std::string name = entry.at("name").get<std::string>();
        // Points into `map`, whose rows are neither added to nor removed in this loop, so it stays
        // valid. A second entry with the same name lands on the same row and wins for its valid
        // columns.
        ButtonMapping* target = FindMapping(map, name);
        if (target == nullptr) {
            problems.push_back(where + ": \"" + name + "\" is not an input the game reads");
            continue;
        }
        // Columns stand or fall one by one. Over the built-in table, a first entry btn_top with a
        // good "keyboard" and an "xbox" of type "Button" replaces the keyboard layout, leaves xbox
        // at pad_y and reports a problem starting with bindings[0].xbox (btn_top).
        for (std::size_t c = 0; c < kLayoutColumnCount; ++c) {
            const std::string column(kColumnNames[c]);
            if (!entry.contains(column)) continue;
            std::string error;
            BindingLayout layout;
            if (LayoutFromJson(entry.at(column), layout, error))
                target->layouts[c] = std::move(layout);
            else
                problems.push_back(where + "." + column + " (" + name + "): " + error);
        }
    }
    return map;
}

}  // namespace hv::controls
