/*
 * Runs an ad manager against a simulated ad SDK in a world whose frames the test steps by hand.
 * Requests go from the manager through the recorder to the simulation, and answers come back
 * through the recorder's wrapped listener and reach the slots by way of the dispatcher. Build
 * creates and links all of these, so it has to come before StartAds and Run.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/ads/simulated_ads_platform.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::ads {

// Passes every call to the simulated SDK and notes when each ad was asked for and for which unit.
class RecordingSdk : public adsdk::AdsSdk {
public:
    // Keeps references only, so the wrapped SDK and the world must outlive the recorder.
    RecordingSdk(adsdk::AdsSdk& inner, const World& world) : inner_(inner), world_(world) {}
    struct Load {
        double time;
        std::string unit;
        bool nonPersonalised;
    };
    std::vector<Load> loads;
    // Atomic because it is raised on the SDK's thread while the test reads it on its own.
    std::atomic<int> answeredLoads = 0;

    std::string Describe() const override { return inner_.Describe(); }
    void SetRequestConfiguration(const adsdk::RequestConfiguration& c) override {
        inner_.SetRequestConfiguration(c);
    }
    void SetMediationConsent(const std::string& k, bool g) override { inner_.SetMediationConsent(k, g); }
    void Initialize(InitCallback done) override { inner_.Initialize(std::move(done)); }
    adsdk::AdId LoadFullScreen(adsdk::AdFormat f, const std::string& unit, const adsdk::AdRequest& r,
                               adsdk::FullScreenListener l) override {
        // The lookup throws when a request lacks the npa entry, so each full-screen request has to
        // state the choice, with "1" meaning non-personalised.
        loads.push_back({world_.time().unscaledTime, unit, r.extras.at("npa") == "1"});
        // Notes on the SDK's thread that it has answered, before the manager hears of it.
        auto loaded = std::move(l.onLoaded);
        // The wrapper captures this, so the recorder must live until pending loads have answered.
        // The original callback is moved out first and may be empty, hence the test before the
        // call.
        l.onLoaded = [this, loaded](adsdk::AdId ad) {
            ++answeredLoads;
            if (loaded) loaded(ad);
        };
        return inner_.LoadFullScreen(f, unit, r, std::move(l));
    }
    void ShowFullScreen(adsdk::AdId ad, RewardCallback cb) override {
        inner_.ShowFullScreen(ad, std::move(cb));
    }
    adsdk::AdId CreateBanner(const std::string& u, adsdk::AdSize s, adsdk::BannerPlacement p,
                             adsdk::BannerListener l) override {
        return inner_.CreateBanner(u, s, p, std::move(l));
    }
    void LoadBanner(adsdk::AdId b, const adsdk::AdRequest& r) override { inner_.LoadBanner(b, r); }
    void ShowBanner(adsdk::AdId b) override { inner_.ShowBanner(b); }
    void HideBanner(adsdk::AdId b) override { inner_.HideBanner(b); }
    void SetBannerPlacement(adsdk::AdId b, adsdk::BannerPlacement p) override {
        inner_.SetBannerPlacement(b, p);
    }
    float BannerWidthPx(adsdk::AdId b) const override { return inner_.BannerWidthPx(b); }
    void Destroy(adsdk::AdId ad) override { inner_.Destroy(ad); }
    void OpenAdInspector(std::function<void(std::optional<adsdk::AdError>)> d) override {
        inner_.OpenAdInspector(std::move(d));
    }

private:
    adsdk::AdsSdk& inner_;
    const World& world_;
};

// The outer list holds slots and the inner one the floors of a slot, tried from left to right.
// This gives one interstitial slot with three floors and one rewarded slot with two.
inline AdSettings ThreeFloorSettings() {
    AdSettings s;
    PlatformAdData& d = s.platformAdData.androidAdData;
    d.interstitialFloorData = {{{"int-high", "int-mid", "int-all"}}};
    d.rewardFloorData = {{{"rw-high", "rw-all"}}};
    d.rewardedInterstitialFloorData = {};
    return s;
}

// A world with the dispatcher, the simulated SDKs as an engine system (answers reach the dispatcher at
// the end of each frame) and an ad manager over them. Frames are 0.05 s.
struct AdsFixture : ::testing::Test {
    static constexpr double kFrame = 0.05;
    World world;
    MemoryPreferenceStore prefs;
    std::unique_ptr<adsdk::SimulatedAdsPlatform> sim;
    std::unique_ptr<RecordingSdk> sdk;
    AdManager* manager = nullptr;

    // The order matters: the recorder wraps the simulation's SDK, and Configure needs the recorder
    // and the dispatcher. The closing frame of zero length lets the new components run once
    // without moving the clock.
    void Build(adsdk::SimAdsConfig config, AdSettings settings = ThreeFloorSettings()) {
        sim = std::make_unique<adsdk::SimulatedAdsPlatform>(config, 1);
        world.AddSystem(sim.get());
        sdk = std::make_unique<RecordingSdk>(sim->Ads(), world);
        auto& dispatcher = world.CreateObject("dispatcher").AddComponent<MainThreadDispatcher>();
        manager = &world.CreateObject("ads").AddComponent<AdManager>();
        manager->Configure(settings, sdk.get(), &sim->Reachability(), &prefs, &dispatcher);
        world.Frame(0.0);
    }
    // Zero latencies leave only frame and dispatcher delays, so the times in a test come from the
    // manager's own waits. The fill text applies to units without a rule of their own in unitFill.
    static adsdk::SimAdsConfig Instant(const char* fill = "all") {
        adsdk::SimAdsConfig c;
        c.initLatencySeconds = c.loadLatencySeconds = c.showLatencySeconds = 0.0;
        c.adapters.clear();
        EXPECT_FALSE(adsdk::ParseFillRule(fill, c.fill));
        return c;
    }
    void Run(double seconds) {
        // The small margin absorbs rounding. Ten steps of 0.05 add up to slightly less than 0.5,
        // and without it Run(0.5) would take an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world.Frame(kFrame);
    }
    // Starts the SDK and runs until the manager is ready (its preloads have gone out).
    void StartAds() {
        manager->InitializeAdMob();
        // Gives up after 40 frames, which is 2 s. The assertion below then leaves only this
        // helper, and the calling test goes on.
        for (int i = 0; i < 40 && !manager->isAdMobInitialized(); ++i) world.Frame(kFrame);
        ASSERT_TRUE(manager->isAdMobInitialized());
    }
    // The world was given a plain pointer to the simulation, which is destroyed before the world
    // because members go in reverse order. It has to be detached first.
    void TearDown() override { world.RemoveSystem(sim.get()); }
};

}  // namespace hv::ads
