#pragma once

#include <string>
#include <string_view>

namespace hv::controls {

// Which column of the binding table a device reads. Keyboard is ours: the desktop keyboard acting as a
// controller, read through the keyboard columns.
enum class ButtonMapType { Xbox = 0, Sony = 1, Amazon = 2, Default = 3, Keyboard = 4 };

// One connected device, identified by its lower-cased name.
struct ControllerData {
    ButtonMapType type = ButtonMapType::Default;
    std::string refName;
    bool isTriggersFlipped = false;
    bool isDs3 = false;

    ControllerData() = default;
    ControllerData(ButtonMapType type, std::string refName, bool triggersFlipped, bool isDS3)
        : type(type), refName(std::move(refName)), isTriggersFlipped(triggersFlipped), isDs3(isDS3) {}
    bool operator==(const ControllerData&) const = default;
};

std::string ToLower(std::string_view text);

// Family tests run on the lower-cased device name, first match wins.
ButtonMapType GetControllerType(std::string_view controllerRef);
bool AreTriggersFlipped(std::string_view controllerRef);
bool IsControllerDS3(std::string_view controllerRef);
// A ControllerData for a device name as the platform reports it.
ControllerData DescribeController(std::string_view deviceName);

std::string_view FamilyName(ButtonMapType type);

}  // namespace hv::controls
