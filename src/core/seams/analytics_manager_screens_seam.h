#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// Screen views, user properties and the short event form.
class AnalyticsManagerScreensSeam : public WorldInstance<AnalyticsManagerScreensSeam> {
public:
    virtual ~AnalyticsManagerScreensSeam() = default;
    virtual void LogScreen(std::string_view screenName) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view category, std::string_view value) = 0;
};

}  // namespace hv::core
