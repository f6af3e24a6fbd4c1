#pragma once

#include <string>

#include "engine/core/static_instance.h"

namespace hv::core {

// Controller detection and menu navigation, as the screens read them.
class InputManagerScreensSeam : public WorldInstance<InputManagerScreensSeam> {
public:
    virtual ~InputManagerScreensSeam() = default;
    virtual bool IsControllerAvailable() const = 0;
    // -1..1 once per change of the navigation direction, else 0.
    virtual float GetMenuNavigation() = 0;
    // True on the frame the confirm input goes down.
    virtual bool GetMenuConfirm() = 0;
    // Lower-cased name of the main controller; empty when none.
    virtual std::string MainControllerName() const = 0;
    virtual void ShowKeyboardHelpPopup() = 0;
};

}  // namespace hv::core
