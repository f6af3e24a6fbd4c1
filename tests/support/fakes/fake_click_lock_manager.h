#pragma once
// The click lock: how many waits hold it up, and each message it was shown with ("lock HOLD ON!").

#include <string>
#include <string_view>
#include <vector>

#include "core/seams/click_lock_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeClickLockManager : public core::ClickLockManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void ShowClickLock(std::string_view message) override {
        ++depth;
        texts.emplace_back(message);
        Note("lock " + std::string(message));
    }
    void HideClickLock() override {
        --depth;
        Note("unlock");
    }

    int depth = 0;  // shows not yet hidden
    std::vector<std::string> texts;
};

}  // namespace hv::test
