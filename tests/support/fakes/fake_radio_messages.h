#pragma once
// The in-game radio panel as the buttons use it: "radio Title / Body [Yes|No]", "radio yes", "radio no",
// "radio flash true". The question's callbacks are kept for the test to run.

#include <string_view>

#include <fmt/format.h>

#include "core/seams/ingame_radio_message_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeRadioMessages : public core::IngameRadioMessageManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void ShowMessage(std::string_view title, std::string_view body, core::CallbackFunction y,
                     core::CallbackFunction n, std::string_view yesString,
                     std::string_view noString) override {
        Note(fmt::format("radio {} / {} [{}|{}]", title, body, yesString, noString));
        yes = std::move(y);
        no = std::move(n);
    }
    void OnYesClick() override { Note("radio yes"); }
    void OnNoClick() override { Note("radio no"); }
    void SetIngameRadioButtonFlashState(bool flashing) override {
        Note(fmt::format("radio flash {}", flashing));
    }

    core::CallbackFunction yes, no;
};

}  // namespace hv::test
