#pragma once

#include "engine/core/routine.h"

namespace hv {
class Component;
}  // namespace hv

namespace hv::core {

// What runs for the whole session: the interstitial countdown (game time, so a pause holds it), the
// rating countdown the missions read, the online check, and the counts the session's exit stats report.
// The game manager owns one and ticks it every frame.
class SessionPacing {
public:
    static constexpr float kInterstitialInterval = 120.0f;  // seconds of game time

    explicit SessionPacing(Component& host) : host_(host) {}
    SessionPacing(const SessionPacing&) = delete;
    SessionPacing& operator=(const SessionPacing&) = delete;

    // Starts the online check on the host (every 2 s of real time).
    void Start();
    void Tick(float deltaTime);

    // True once the interstitial countdown has run out; restarts it.
    bool IsItTimeToShowInterstitialAd();
    float InterstitialCountdown() const { return interAdTimer_; }
    // Runs the interstitial countdown out, as if its 120 s had passed (tests).
    void ExpireInterstitialCountdown() { interAdTimer_ = -1.0f; }
    float RateCountdown() const { return rateTimer_; }

    bool IsOnline() const { return isOnline_; }
    void CheckInternetConnection();
    void ReloadRewardAdsWhenNetworkIsReachable();

    void CountRefuel() { ++refuelCount_; }
    int RefuelCount() const { return refuelCount_; }
    // True the first time a trailer breaks this session (the hint is shown once).
    bool NoteTrailerBroken();
    // The session's exit stats to analytics: refuels, advert impressions, miles driven.
    void LogSessionExitStats() const;

private:
    Routine OnlineCheckRoutine();

    Component& host_;
    float interAdTimer_ = kInterstitialInterval;
    float rateTimer_ = 0.0f;
    bool isOnline_ = false;
    int refuelCount_ = 0;
    int interstitialImpressionCount_ = 0;
    int bannerImpressionCount_ = 0;
    bool hasTrailerBeenBroken_ = false;
};

}  // namespace hv::core
