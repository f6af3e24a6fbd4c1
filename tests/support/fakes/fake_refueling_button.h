#pragma once
// The out-of-fuel screen's continue button ("refuel").

#include "core/seams/refueling_button_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeRefuelingButton : public core::RefuelingButtonSeam, public CallLog {
public:
    using CallLog::CallLog;

    void RefuelButtonClick() override { Note("refuel"); }
};

}  // namespace hv::test
