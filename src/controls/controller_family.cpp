/*
 * Sorts controllers into binding families by looking for known words in the device name.
 * DescribeController is the entry point that gathers the results: it runs the family, trigger and
 * DS3 tests on the same name and stores the lower-cased form. The three tests keep separate word
 * lists, so a device's family does not settle its other flags.
 */
#include "controls/controller_family.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace hv::controls {

namespace {

// Only the device name is lowered, so the words must be written in lower case to match.
bool ContainsAny(std::string_view lowerName, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lowerName.find(w) != std::string_view::npos; });
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // non-ASCII bytes can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

ButtonMapType GetControllerType(std::string_view controllerRef) {
    const std::string name = ToLower(controllerRef);
    if (ContainsAny(name, {"xbox", "x-box", "onlive", "nvidia", "madcatz gamepad"}))
        return ButtonMapType::Xbox;
    if (ContainsAny(name, {"playstation", "motioninjoy"})) return ButtonMapType::Sony;
    if (ContainsAny(name, {"amazon"})) return ButtonMapType::Amazon;
    return ButtonMapType::Default;
}

bool AreTriggersFlipped(std::string_view controllerRef) {
    // Narrower than the Xbox family list: a name with "nvidia" but not "nvidia controller v01" or
    // another listed word is Xbox without flipped triggers.
    return ContainsAny(ToLower(controllerRef), {"nvidia controller v01", "x-box", "xbox", "onlive"});
}

bool IsControllerDS3(std::string_view controllerRef) {
    return ContainsAny(ToLower(controllerRef), {"playstation3", "motioninjoy", "playstation(r)3"});
}

ControllerData DescribeController(std::string_view deviceName) {
    return ControllerData(GetControllerType(deviceName), ToLower(deviceName), AreTriggersFlipped(deviceName),
                          IsControllerDS3(deviceName));
}

std::string_view FamilyName(ButtonMapType type) {
    switch (type) {
        case ButtonMapType::Xbox:
            return "xbox";
        case ButtonMapType::Sony:
            return "sony";
        case ButtonMapType::Amazon:
            return "amazon";
        case ButtonMapType::Default:
            return "default";
        case ButtonMapType::Keyboard:
            return "keyboard";
    }
    return "default";
}

}  // namespace hv::controls
