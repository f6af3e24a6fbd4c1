#pragma once
// The input mapping as the game manager reads it (the back key, buttons going down) and as the screens
// read it (a controller's menu navigation and confirm); the test sets what the next frame reads.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/input_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeInputManager : public core::InputManagerSeam, public core::InputManagerScreensSeam, public CallLog {
public:
    using CallLog::CallLog;

    bool GetBackscreenKey() const override { return backPressed; }
    bool IsControllerActive() const override { return controllerActive; }
    bool GetButtonDown(std::string_view name) const override { return name == buttonDown; }
    void SetAxis(std::string_view name, float value) override { axes[std::string(name)] = value; }

    bool IsControllerAvailable() const override { return controllerAvailable; }
    // Navigation and confirm are read once, like an edge.
    float GetMenuNavigation() override { return std::exchange(navigation, 0.0f); }
    bool GetMenuConfirm() override { return std::exchange(confirm, false); }
    std::string MainControllerName() const override { return controllerName; }
    void ShowKeyboardHelpPopup() override { ++keyboardHelpShown; }

    bool backPressed = false;
    bool controllerActive = false;
    std::string buttonDown;
    std::map<std::string, float> axes;  // as the game last set them

    bool controllerAvailable = true;
    float navigation = 0.0f;
    bool confirm = false;
    std::string controllerName = "xbox wireless controller";
    int keyboardHelpShown = 0;
};

}  // namespace hv::test
