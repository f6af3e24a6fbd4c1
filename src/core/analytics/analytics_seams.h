#pragma once

#include "core/game/game_context.h"
#include "core/seams/analytics_manager_screens_seam.h"
#include "core/seams/analytics_manager_seam.h"
#include "engine/core/component.h"

namespace hv::services {
class AnalyticsManager;
}

namespace hv::core {

// Puts the analytics facade behind the interfaces the game manager, screens and buttons already call,
// so their events and screen views reach the recorder. Registered while it lives.
class AnalyticsSeams : public Component, public AnalyticsManagerSeam, public AnalyticsManagerScreensSeam {
public:
    void Configure(services::AnalyticsManager* analytics) { analytics_ = analytics; }
    void Awake() override;
    void OnDestroy() override;

    void LogEvent(std::string_view category, std::string_view label, std::string_view value) override;
    void LogScreen(std::string_view screenName) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    // The two-text form names no parameter; the facade refuses it with its error line.
    void LogEvent(std::string_view category, std::string_view value) override;

private:
    ManagerRegistration registration_;
    services::AnalyticsManager* analytics_ = nullptr;
};

}  // namespace hv::core
