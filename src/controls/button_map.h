#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "controls/controller_family.h"

namespace hv::controls {

// How one layout of a logical input is read: a list of platform buttons (1 held, 0 not) or a list of
// platform axes (-1..1). An axis name starting with '-' is read inverted.
enum class InputType { Key = 0, Axis = 1 };

struct BindingLayout {
    InputType type = InputType::Key;
    std::vector<std::string> keys;
    std::vector<std::string> axes;
    bool operator==(const BindingLayout&) const = default;
};

// The columns of the binding table. Sony DS3 pads take their lists from SonyDS3 but their type from
// Sony, so a DS3 column only needs the lists that differ.
enum class LayoutColumn { Keyboard = 0, Xbox, Sony, SonyDS3, Amazon, Default };
inline constexpr std::size_t kLayoutColumnCount = 6;
std::string_view ColumnName(LayoutColumn column);
bool ColumnFromName(std::string_view name, LayoutColumn& out);

// One logical input ("btn_top", "left_analog_horizontal", ...) with a layout per column.
struct ButtonMapping {
    std::string refName;
    std::array<BindingLayout, kLayoutColumnCount> layouts;

    BindingLayout& Column(LayoutColumn c) { return layouts[static_cast<std::size_t>(c)]; }
    const BindingLayout& Column(LayoutColumn c) const { return layouts[static_cast<std::size_t>(c)]; }
    bool operator==(const ButtonMapping&) const = default;
};

using ButtonMap = std::vector<ButtonMapping>;

// The logical inputs the game reads, in table order.
const std::vector<std::string>& LogicalInputNames();

// The layouts the game ships with; the content file carries the same table as data and this is the
// fallback for any entry that file lacks or gets wrong.
ButtonMap DefaultButtonMap();

const ButtonMapping* FindMapping(const ButtonMap& map, std::string_view refName);
ButtonMapping* FindMapping(ButtonMap& map, std::string_view refName);

// JSON form: { "schemaVersion": 1, "bindings": [ { "name": "btn_top",
//   "keyboard": { "type": "Key", "keys": ["key_c"] }, "xbox": { "type": "Key", "keys": ["pad_y"] }, ... } ] }
// Columns left out of an entry keep the fallback's layout.
nlohmann::json LayoutToJson(const BindingLayout& layout);
nlohmann::json ButtonMapToJson(const ButtonMap& map);
// Reads one layout; false (with `error` set) when the value is malformed.
bool LayoutFromJson(const nlohmann::json& value, BindingLayout& out, std::string& error);

// Entries of `json` replace those of `fallback` with the same name. Malformed entries and columns are
// reported in `problems` and leave the fallback's layout in place; unknown logical names are reported
// and ignored.
ButtonMap MergeButtonMap(const ButtonMap& fallback, const nlohmann::json& json,
                         std::vector<std::string>& problems);

}  // namespace hv::controls
