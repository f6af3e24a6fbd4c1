#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/input_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/prefs/memory_preference_store.h"
#include "support/fakes/fake_message_popup.h"
#include "support/fakes/fake_native_bridge.h"

namespace hv::test {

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
        manager.keyboardActsAsController = keyboardIsController;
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
    FakeNativeBridge bridge_;
    ScopedInstance<core::NativeBridgeSeam> bridgeScope_{&bridge_};
    FakeMessagePopup popups_;
    ScopedInstance<core::MessagePopupManagerSeam> popupScope_{&popups_};
    InputFrameSystem inputFrame_{input_};
    World world_;
};

}  // namespace hv::test
