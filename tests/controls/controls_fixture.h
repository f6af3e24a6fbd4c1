#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/input_manager.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/prefs/memory_preference_store.h"

namespace hv::test {

class RecordingBridge : public core::NativeBridgeSeam {
public:
    void HapticTap(int, bool) override {}
    void ShowToast(std::string_view text, float) override { toasts.emplace_back(text); }
    std::vector<std::string> toasts;
};

class RecordingPopups : public core::MessagePopupManagerSeam {
public:
    bool IsPopupVisible() const override { return false; }
    void ShowMessage(std::string_view title, std::string_view) override { titles.emplace_back(title); }
    void ShowQuestionMessage(std::string_view, std::string_view, core::CallbackFunction,
                             core::CallbackFunction, std::string_view, std::string_view) override {}
    void OnYesClick() override {}
    void OnNoClick() override {}
    std::vector<std::string> titles;
};

// A world with the input layer, a preference store and recording toasts and popups; the input manager is
// created on demand so a test can prepare the store first.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { world_.AddSystem(&inputFrame_); }
    ~ControlsTest() override { world_.Clear(); }

    controls::InputManager& CreateInput(bool keyboardIsController = false) {
        GameObject& object = world_.CreateObject("InputManager");
        object.SetActive(false);
        controls::InputManager& manager = object.AddComponent<controls::InputManager>();
        manager.KeyboardActsAsController = keyboardIsController;
        object.SetActive(true);
        return manager;
    }
    void Frame() { world_.Frame(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    InputState input_;
    ScopedInstance<InputState> inputScope_{&input_};
    RecordingBridge bridge_;
    ScopedInstance<core::NativeBridgeSeam> bridgeScope_{&bridge_};
    RecordingPopups popups_;
    ScopedInstance<core::MessagePopupManagerSeam> popupScope_{&popups_};
    InputFrameSystem inputFrame_{input_};
    World world_;
};

}  // namespace hv::test
