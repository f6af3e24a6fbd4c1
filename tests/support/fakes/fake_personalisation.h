#pragma once
// The ad-personalisation consent screen's flow ("consent continue", "hide consent").

#include "core/seams/personalisation_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakePersonalisation : public core::PersonalisationManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void PersonalisationContinueClick() override { Note("consent continue"); }
    void HidePersonalisationScreen() override { Note("hide consent"); }
};

}  // namespace hv::test
