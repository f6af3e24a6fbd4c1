/*
 * Runs the simulated ads and consent SDKs against a clock that the tests move by hand. Each test
 * builds a SimulatedAdsPlatform from a config and a seed, makes requests, then calls AdvanceTo
 * with an absolute time in seconds; what falls due by then has been reported when it returns. Ad
 * callbacks arrive on another thread, so results are gathered under a mutex or signalled through
 * atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ads/simulated_ads_platform.h"

namespace hv::adsdk {
namespace {

// Records what the SDK reported and on which thread.
struct Reports {
    // Add runs on the SDK's thread and Take on the test's, so both lock it before touching the
    // events.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    // Handing the events over also empties the list, so each check sees only what arrived since
    // the previous one. The thread ids are kept.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

// Turns each callback into a short text so that whole sequences can be compared. A failed load
// keeps its code, which separates no fill (3) from a network error (2).
FullScreenListener Listen(Reports& r) {
    FullScreenListener l;
    l.onLoaded = [&r](AdId) { r.Add("loaded"); };
    l.onFailedToLoad = [&r](const AdError& e) { r.Add("failed " + std::to_string(e.code)); };
    l.onOpened = [&r] { r.Add("opened"); };
    l.onClosed = [&r] { r.Add("closed"); };
    l.onFailedToShow = [&r](const AdError&) { r.Add("failed to show"); };
    return l;
}

// The times passed to AdvanceTo are worked out from these latencies, so changing one here moves
// the moments the tests check.
SimAdsConfig Quick() {
    SimAdsConfig c;
    c.initLatencySeconds = 0.1;
    c.loadLatencySeconds = 0.5;
    c.showLatencySeconds = 0.1;
    c.rewardedSeconds = 3.0;
    c.consentLatencySeconds = 0.2;
    return c;
}

TEST(SimulatedAdsSdk, AnswersOnItsOwnThreadOnlyOnceTheLatencyHasPassed) {
    SimulatedAdsPlatform sim(Quick(), 1);
    Reports r;
    sim.Ads().LoadFullScreen(AdFormat::Interstitial, "unit", {}, Listen(r));
    // One step stops just short of the 0.5 s load latency and the next lands exactly on it,
    // showing that a report due at the current time is delivered.
    sim.AdvanceTo(0.49);
    EXPECT_TRUE(r.Take().empty());
    sim.AdvanceTo(0.5);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"loaded"});
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_NE(r.threads[0], std::this_thread::get_id());
}

TEST(SimulatedAdsSdk, FillFollowsTheRuleOfEachAdUnit) {
    SimAdsConfig c = Quick();
    // The config-wide rule refuses each load, so "other", which has no rule of its own, fails
    // while the two listed units follow theirs.
    c.fill.kind = FillRule::Kind::None;
    ASSERT_FALSE(ParseFillRule("no-fill/network-error/ok", c.unitFill["scripted"]));
    c.unitFill["always"] = FillRule{};
    SimulatedAdsPlatform sim(c, 1);
    Reports r;
    // All six loads fall due at the same moment and are reported in the order they were requested:
    // four for the sequence, then one for each of the other units.
    for (int i = 0; i < 4; ++i) sim.Ads().LoadFullScreen(AdFormat::Rewarded, "scripted", {}, Listen(r));
    sim.Ads().LoadFullScreen(AdFormat::Rewarded, "always", {}, Listen(r));
    sim.Ads().LoadFullScreen(AdFormat::Rewarded, "other", {}, Listen(r));
    sim.AdvanceTo(1.0);
    // The sequence's last entry repeats once it has been played.
    EXPECT_EQ(r.Take(),
              (std::vector<std::string>{"failed 3", "failed 2", "loaded", "loaded", "loaded", "failed 3"}));
}

TEST(SimulatedAdsSdk, RateFillRepeatsUnderTheSameSeed) {
    const auto run = [](std::uint64_t seed) {
        SimAdsConfig c = Quick();
        c.fill = FillRule{FillRule::Kind::Rate, 0.5, {}};
        SimulatedAdsPlatform sim(c, seed);
        Reports r;
        // At an even chance, 32 loads coming out all alike is vanishingly unlikely, and the fixed
        // seed makes the outcome the same on every run.
        for (int i = 0; i < 32; ++i) sim.Ads().LoadFullScreen(AdFormat::Interstitial, "u", {}, Listen(r));
        sim.AdvanceTo(1.0);
        return r.Take();
    };
    const auto a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(std::count(a.begin(), a.end(), "loaded"), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), "loaded"), 32);
}

TEST(SimulatedAdsSdk, OfflineLoadsFailWithANetworkError) {
    SimulatedAdsPlatform sim(Quick(), 1);
    // Being offline overrides the fill rule, which would otherwise let this load succeed.
    sim.Reachability().SetOnline(false);
    Reports r;
    sim.Ads().LoadFullScreen(AdFormat::Interstitial, "u", {}, Listen(r));
    sim.AdvanceTo(1.0);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"failed 2"});
}

TEST(SimulatedAdsSdk, AdaptersBecomeReadyAfterTheirDelays) {
    SimAdsConfig c = Quick();
    // A negative delay means the adapter does not become ready, so "broken" is still waiting at
    // 100 s.
    c.adapters = {{"quick", "", 0.0}, {"slow", "", 1.0}, {"broken", "", -1.0}};
    SimulatedAdsPlatform sim(c, 1);
    std::vector<AdapterStatus> adapters;
    std::atomic<bool> done = false;
    sim.Ads().Initialize([&](const InitializationStatus& s) {
        // The list is written before the atomic flag is set, so a test thread that sees done as
        // true also sees the complete list.
        adapters = s.adapters;
        done = true;
    });
    sim.AdvanceTo(0.1);
    ASSERT_TRUE(done);
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].state(), AdapterState::Ready);
    EXPECT_EQ(adapters[1].state(), AdapterState::NotReady);
    // The delay counts from the end of initialisation: 0.1 + 1.0 = 1.1. The status copied out of
    // the callback is asked again and answers for the current time, not for the moment it was
    // copied.
    sim.AdvanceTo(1.1);
    EXPECT_EQ(adapters[1].state(), AdapterState::Ready);
    sim.AdvanceTo(100.0);
    EXPECT_EQ(adapters[2].state(), AdapterState::NotReady);
}

TEST(SimulatedAdsSdk, RewardedAdReportsTheRewardOnlyWhenWatchedToTheEnd) {
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        SimulatedAdsPlatform sim(Quick(), 1);
        Reports r;
        AdId id = sim.Ads().LoadFullScreen(AdFormat::Rewarded, "rw", {}, Listen(r));
        sim.AdvanceTo(0.5);
        sim.Ads().ShowFullScreen(id, [&r](const Reward& reward) { r.Add("reward " + reward.type); });
        sim.AdvanceTo(0.6);
        ASSERT_TRUE(sim.Ads().ShownFullScreen());
        // The countdown starts when the ad opens, at 0.5 + 0.1 = 0.6, not when showing it was
        // requested.
        EXPECT_DOUBLE_EQ(sim.Ads().RewardSecondsLeft(), 3.0);
        // Opened at 0.6 with 3 s to watch, the ad earns its reward at 3.6. Closing it at 2.0
        // leaves it 1.6 s short, so "closed" is reported without a reward.
        sim.AdvanceTo(watch ? 3.6 : 2.0);
        sim.Ads().CloseFullScreen();
        EXPECT_FALSE(sim.Ads().ShownFullScreen());
        sim.AdvanceTo(10.0);
        const std::vector<std::string> expected =
            watch ? std::vector<std::string>{"loaded", "opened", "reward coins", "closed"}
                  : std::vector<std::string>{"loaded", "opened", "closed"};
        EXPECT_EQ(r.Take(), expected);
        // A shown ad is used up.
        sim.Ads().ShowFullScreen(id, nullptr);
        sim.AdvanceTo(11.0);
        EXPECT_EQ(r.Take(), std::vector<std::string>{"failed to show"});
    }
}

TEST(SimulatedAdsSdk, DestroyedAdNeverReports) {
    SimulatedAdsPlatform sim(Quick(), 1);
    Reports r;
    const AdId id = sim.Ads().LoadFullScreen(AdFormat::Interstitial, "u", {}, Listen(r));
    // The load is still pending here, due at 0.5, so destroying the ad must also cancel the report
    // that was on its way.
    sim.Ads().Destroy(id);
    sim.AdvanceTo(5.0);
    EXPECT_TRUE(r.Take().empty());
}

TEST(SimulatedAdsSdk, SmartBannerIsAStripOfTheScreensWidthAtItsEdge) {
    SimulatedAdsPlatform sim(Quick(), 1);
    // At 160 dpi one unit is one pixel, so the 50-unit strip is 50 px high and the bottom one
    // starts at 720 - 50 = 670.
    sim.Ads().SetScreen(1280, 720, 160);
    const AdId top = sim.Ads().CreateBanner("b", AdSize::Smart(), {BannerPosition::Top}, {});
    const AdId bottom = sim.Ads().CreateBanner("b", AdSize::Smart(), {BannerPosition::Bottom}, {});
    const auto banners = sim.Ads().Banners();
    ASSERT_EQ(banners.size(), 2u);
    const auto t = sim.Ads().BannerRectPx(banners[0]);
    const auto b = sim.Ads().BannerRectPx(banners[1]);
    EXPECT_EQ(banners[0].id, top);
    EXPECT_EQ(banners[1].id, bottom);
    EXPECT_FLOAT_EQ(t.w, 1280);
    EXPECT_FLOAT_EQ(t.h, 50);
    EXPECT_FLOAT_EQ(t.y, 0);
    EXPECT_FLOAT_EQ(b.y, 670);
    // A screen 2000 px high at 320 dpi is 1000 units: the tall smart banner.
    sim.Ads().SetScreen(1200, 2000, 320);
    // The existing banner is measured again against the new screen: 90 units at 320 dpi, two
    // pixels each, make 180 px.
    EXPECT_FLOAT_EQ(sim.Ads().BannerRectPx(sim.Ads().Banners()[0]).h, 180);
}

TEST(SimulatedConsentSdk, RegionDecidesWhetherConsentIsNeeded) {
    for (const auto region : {ConsentRegion::NeedsConsent, ConsentRegion::NotRequired}) {
        SimAdsConfig c = Quick();
        c.consentRegion = region;
        SimulatedAdsPlatform sim(c, 1);
        std::atomic<bool> answered = false;
        // The flag becomes true only when the update ends without an error, so the later check
        // covers both arrival and success.
        sim.Consent().RequestConsentInfoUpdate({}, [&](std::optional<FormError> e) { answered = !e; });
        EXPECT_EQ(sim.Consent().GetConsentStatus(), ConsentStatus::Unknown);
        sim.AdvanceTo(0.2);
        ASSERT_TRUE(answered);
        const bool needs = region == ConsentRegion::NeedsConsent;
        EXPECT_EQ(sim.Consent().GetConsentStatus(),
                  needs ? ConsentStatus::Required : ConsentStatus::NotRequired);
        // No form has been answered yet, so ads may be requested only where consent is not
        // required.
        EXPECT_EQ(sim.Consent().CanRequestAds(), !needs);
    }
}

TEST(SimulatedConsentSdk, EitherAnswerAllowsAdsButOnlyConsentAllowsPersonalisedOnes) {
    struct Case {
        SimConsentChoice choice;
        ConsentStatus status;
        bool canRequest;
        bool personalised;
    };
    // Refusing still counts as an answer, so the status becomes Obtained and ads are allowed,
    // though not personalised ones. Closing the form answers nothing and leaves consent required.
    for (const Case& k : {Case{SimConsentChoice::Consent, ConsentStatus::Obtained, true, true},
                          Case{SimConsentChoice::DoNotConsent, ConsentStatus::Obtained, true, false},
                          Case{SimConsentChoice::Close, ConsentStatus::Required, false, false}}) {
        SimulatedAdsPlatform sim(Quick(), 1);
        sim.Consent().RequestConsentInfoUpdate({}, nullptr);
        std::atomic<ConsentFormId> form = 0;
        // A missing form becomes id 0, which the check below takes as a failed load.
        sim.Consent().LoadConsentForm([&](std::optional<ConsentFormId> id, auto) { form = id.value_or(0); });
        sim.AdvanceTo(0.2);
        ASSERT_NE(form, 0u);
        std::atomic<int> dismissed = 0;
        sim.Consent().ShowConsentForm(form, [&](auto) { ++dismissed; });
        EXPECT_EQ(sim.Consent().ShownForm(), SimConsentFormKind::Consent);
        sim.Consent().AnswerForm(k.choice);
        sim.AdvanceTo(0.3);
        // The dismissal is reported exactly once for each choice, Close included, so a caller
        // waiting on it can go on.
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(sim.Consent().GetConsentStatus(), k.status);
        EXPECT_EQ(sim.Consent().CanRequestAds(), k.canRequest);
        EXPECT_EQ(sim.Consent().HasPersonalisedAdsConsent(), k.personalised);
    }
}

TEST(SimulatedConsentSdk, SilentSdkNeverCallsBack) {
    SimAdsConfig c = Quick();
    // Silence is not reported as an error: neither callback runs even after 1000 s and the status
    // stays Unknown, so a caller cannot rely on a reply to move on.
    c.consentAnswers = false;
    SimulatedAdsPlatform sim(c, 1);
    std::atomic<bool> called = false;
    sim.Consent().RequestConsentInfoUpdate({}, [&](auto) { called = true; });
    sim.Consent().LoadConsentForm([&](auto, auto) { called = true; });
    sim.AdvanceTo(1000.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(sim.Consent().GetConsentStatus(), ConsentStatus::Unknown);
}

}  // namespace
}  // namespace hv::adsdk
