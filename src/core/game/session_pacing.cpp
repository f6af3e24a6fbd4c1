/*
 * Counts two timers down by the frame time handed in, polls whether the device is online, and
 * reports session counts to analytics. Polling begins with Start, and the countdowns move only
 * when Tick is called. The answers to callers come from this stored state.
 */
#include "core/game/session_pacing.h"

#include <string>

#include <fmt/format.h>

#include "core/seams/ad_manager_seam.h"
#include "core/seams/analytics_manager_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/component.h"
#include "engine/platform/device_info.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::core {

void SessionPacing::Start() {
    host_.StartRoutine(OnlineCheckRoutine());
}

void SessionPacing::Tick(float deltaTime) {
    interAdTimer_ -= deltaTime;
    rateTimer_ -= deltaTime;
}

bool SessionPacing::IsItTimeToShowInterstitialAd() {
    // Exactly zero still counts as waiting. However far below zero the timer has run, a late call
    // resets it to the full 120 s, so missed intervals do not pile up.
    if (interAdTimer_ >= 0.0f) return false;
    interAdTimer_ = kInterstitialInterval;
    return true;
}

bool SessionPacing::NoteTrailerBroken() {
    if (hasTrailerBeenBroken_) return false;
    hasTrailerBeenBroken_ = true;
    return true;
}

void SessionPacing::CheckInternetConnection() {
    const DeviceInfo* device = DeviceInfo::Instance();
    // Without device information the game counts as online.
    isOnline_ = device == nullptr || device->IsInternetReachable();
}

void SessionPacing::ReloadRewardAdsWhenNetworkIsReachable() {
    const RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance();
    AdManagerSeam* ads = AdManagerSeam::Instance();
    const DeviceInfo* device = DeviceInfo::Instance();
    // A missing reward manager is treated as having no ad ready, so loading goes ahead.
    if (ads == nullptr || (rewards != nullptr && rewards->IsRewardAdReady())) return;
    if (device != nullptr && !device->IsInternetReachable()) return;
    ads->LoadRewardedAd(false);
    ads->LoadRewardedInterstitialAd(false);
}

Routine SessionPacing::OnlineCheckRoutine() {
    for (;;) {
        // Waiting comes first, so the routine leaves isOnline_ at its initial false for the first
        // two seconds.
        co_await WaitForSecondsRealtime{2.0f};
        // The reachability answer is applied on the main thread's next dispatcher pass, if the game
        // manager that asked is still there then.
        const auto check = [this, alive = host_.WatchLifetime()] {
            if (!alive.expired()) CheckInternetConnection();
        };
        // Without a dispatcher the check runs right here instead of being queued.
        if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance())
            dispatcher->Enqueue(check);
        else
            check();
    }
}

void SessionPacing::LogSessionExitStats() const {
    AnalyticsManagerSeam* analytics = AnalyticsManagerSeam::Instance();
    if (analytics == nullptr) return;
    const std::string category = "Session Exit Stats";
    // The refuel count travels in the label shared by all four events, for example "3 Refuels".
    const std::string label = std::to_string(refuelCount_) + " Refuels";
    analytics->LogEvent(category, label,
                        std::to_string(interstitialImpressionCount_) + " Interstitial Impressions");
    analytics->LogEvent(category, label, std::to_string(bannerImpressionCount_) + " Banner Impressions");
    // Without a vehicle manager both distances are still logged, as 0.
    const VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    const auto miles = [](double v) { return fmt::format("{}", v); };
    analytics->LogEvent(
        category, label,
        (vehicles ? miles(vehicles->TotalDriveDistanceSession()) : "0") + " Miles Driven (Session)");
    analytics->LogEvent(category, label,
                        (vehicles ? miles(vehicles->TotalDriveDistance()) : "0") + " Miles Driven (Total)");
}

}  // namespace hv::core
