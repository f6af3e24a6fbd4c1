#pragma once
// Analytics as the screens log it: "screen Pause", "property personalised=yes", "event category value".

#include <string>
#include <string_view>

#include "core/seams/analytics_manager_screens_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeAnalytics : public core::AnalyticsManagerScreensSeam, public CallLog {
public:
    using CallLog::CallLog;

    void LogScreen(std::string_view name) override { Note("screen " + std::string(name)); }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        Note("property " + std::string(name) + "=" + std::string(value));
    }
    void LogEvent(std::string_view category, std::string_view value) override {
        Note("event " + std::string(category) + " " + std::string(value));
    }
};

}  // namespace hv::test
