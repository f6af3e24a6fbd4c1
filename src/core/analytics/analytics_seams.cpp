/*
 * Forwards the game's analytics calls to the manager given to Configure, and drops them while that
 * pointer is null. Awake registers this one object under both interfaces, and OnDestroy releases
 * that registration.
 */
#include "core/analytics/analytics_seams.h"

#include "services/analytics/analytics_manager.h"

namespace hv::core {

void AnalyticsSeams::Awake() {
    registration_.Replace<AnalyticsManagerSeam, AnalyticsManagerScreensSeam>(this);
}

void AnalyticsSeams::OnDestroy() {
    registration_.Release();
}

void AnalyticsSeams::LogEvent(std::string_view category, std::string_view label, std::string_view value) {
    if (analytics_ != nullptr) analytics_->LogEvent(category, label, value);
}

void AnalyticsSeams::LogScreen(std::string_view screenName) {
    if (analytics_ != nullptr) analytics_->LogScreen(screenName);
}

void AnalyticsSeams::SetUserProperty(std::string_view name, std::string_view value) {
    if (analytics_ != nullptr) analytics_->SetUserProperty(name, value);
}

// Without a label the call goes to LogEventObsolete, not to the three-text LogEvent.
void AnalyticsSeams::LogEvent(std::string_view category, std::string_view value) {
    if (analytics_ != nullptr) analytics_->LogEventObsolete(category, value);
}

}  // namespace hv::core
