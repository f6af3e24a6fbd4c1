/*
 * Drives an ad manager over the simulated SDK in stepped time and judges it by the requests it
 * sends and the slot states it reports. A test usually picks fill rules, calls Build, then
 * StartAds, which sends the preloads, then Run to let the answers arrive. The recorder's list
 * tells which unit was asked for and when, and SlotState tells what came of it. Settings that must
 * affect the preloads go between Build and StartAds. The store test stands apart: it configures
 * managers without an SDK and reads the floors they picked.
 */
#include <cmath>
#include <thread>

#include "ads_fixture.h"
#include "services/store/store_manager.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;

// The wait after a failure is 10 s times the passes finished before that failure. The third
// failure closes the first pass yet still waits 0 s, the fourth waits 10 s, and the seventh is the
// first to wait 20 s.
TEST_F(AdsFixture, FailedLoadsWalkDownTheFloorsOnAGrowingDelayUntilThePassLimit) {
    Build(Instant("none"));
    StartAds();
    // The expected waits add up to 300 s (three each of 10, 20, 30 and 40 s), so 400 s leaves 100
    // s in which an unwanted seventeenth request would show.
    Run(400.0);
    // The interstitial slot's requests, as the default retry unit (10 s) and pass limit (5) shape them.
    std::vector<std::string> units;
    std::vector<long> gaps;
    const RecordingSdk::Load* last = nullptr;
    for (const auto& load : sdk->loads) {
        // The rewarded slot fails and retries in the same list, so requests are kept only if the
        // unit name starts with the interstitial prefix.
        if (load.unit.rfind("int-", 0) != 0) continue;
        units.push_back(load.unit);
        // Requests go out on frame boundaries, so gaps are rounded to whole seconds before they
        // are compared.
        if (last != nullptr) gaps.push_back(std::lround(load.time - last->time));
        last = &load;
    }
    struct Row {
        const char* unit;
        long gapBefore;
    };
    // A gap belongs to the request it precedes. The first request has none, so its -1 is a filler
    // that the loop below skips.
    const std::vector<Row> expected = {
        {"int-high", -1}, {"int-mid", 0},   {"int-all", 0},   // back to back
        {"int-high", 0},  {"int-mid", 10},  {"int-all", 10},  // first pass done: 10 s apart
        {"int-high", 10}, {"int-mid", 20},  {"int-all", 20}, {"int-high", 20}, {"int-mid", 30},
        {"int-all", 30},  {"int-high", 30}, {"int-mid", 40}, {"int-all", 40},  {"int-high", 40},
    };  // the last failure finds five passes done: no more automatic tries
    // This must stop the test on a mismatch, because the loop indexes units and gaps by the
    // expected row number.
    ASSERT_EQ(units.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(units[i], expected[i].unit);
        if (i > 0) {
            EXPECT_EQ(gaps[i - 1], expected[i].gapBefore);
        }
    }
    // The counter counts full passes, not requests: 16 requests are five passes of three floors
    // plus one more try.
    EXPECT_EQ(manager->SlotState(AdFormat::Interstitial, 0).floorGroupAttemptedRetries, 5);
    // A load the game asks for is not limited by the counter.
    manager->LoadInterstitialAd(false, true, 0);
    Run(1.0);
    EXPECT_EQ(sdk->loads.back().unit, "int-high");
}

// All units would fill here, so only the missing network can make the load fail. Online, the
// second floor would be asked for at once after a failure, so a single request in 60 s shows that
// the walk has stopped.
TEST_F(AdsFixture, NoAutomaticRetryWhileOffline) {
    Build(Instant("all"));
    sim->Reachability().SetOnline(false);
    StartAds();
    Run(60.0);
    int interstitialLoads = 0;
    for (const auto& load : sdk->loads) interstitialLoads += load.unit.rfind("int-", 0) == 0;
    EXPECT_EQ(interstitialLoads, 1);
    EXPECT_FALSE(manager->SlotState(AdFormat::Interstitial, 0).Busy());
}

TEST_F(AdsFixture, NetworkReturnRequestsWhatFailedWhileOfflineWithoutShowingIt) {
    Build(Instant("all"));
    sim->Reachability().SetOnline(false);
    StartAds();
    Run(10.0);
    // Both slots must have failed and gone idle first. A load still under way could become ready
    // by itself and would prove nothing about the network's return.
    ASSERT_FALSE(manager->SlotState(AdFormat::Rewarded, 0).Busy());
    ASSERT_FALSE(manager->SlotState(AdFormat::Interstitial, 0).Busy());
    sim->Reachability().SetOnline(true);
    Run(3.0);
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        const AdSlot slot = manager->SlotState(format, 0);
        EXPECT_TRUE(slot.isReady) << adsdk::AdFormatName(format);
        EXPECT_FALSE(slot.isVisible || slot.wantedVisible) << adsdk::AdFormatName(format);
    }
    // Staying online asks for nothing more.
    const std::size_t loads = sdk->loads.size();
    // Ten seconds is as long as the first non-zero retry wait, so a leftover timer would have time
    // to add a request.
    Run(10.0);
    EXPECT_EQ(sdk->loads.size(), loads);
}

TEST_F(AdsFixture, AGoodLoadResetsTheCursorAndThePassCounter) {
    adsdk::SimAdsConfig config = Instant("all");
    // Every floor fails once round, then the second floor fills after the first 10 s wait.
    ASSERT_FALSE(adsdk::ParseFillRule("no-fill/ok", config.unitFill["int-mid"]));
    // Only int-mid can end the walk. High, mid, all and high go out at once, and mid is asked for
    // again 10 s later as the slot's fifth request, which fills.
    config.unitFill["int-high"] = config.unitFill["int-all"] =
        adsdk::FillRule{adsdk::FillRule::Kind::None, 0, {}};
    Build(config);
    StartAds();
    Run(15.0);
    ASSERT_GE(sdk->loads.size(), 5u);
    // A filled load ends the retries, so nothing may follow int-mid in the list although the run
    // goes on past it.
    EXPECT_EQ(sdk->loads.back().unit, "int-mid");
    const AdSlot slot = manager->SlotState(AdFormat::Interstitial, 0);
    EXPECT_TRUE(slot.isReady);
    // The failed first pass had raised the counter, so zero here shows that the good load cleared
    // it.
    EXPECT_EQ(slot.floorGroupAttemptedRetries, 0);
    EXPECT_EQ(manager->Slots(AdFormat::Interstitial).wantedFloorId, 0);
}

// Slot 0 fails on a0 and a1, which leaves the shared cursor at 2. Slot 1 has the single floor b0,
// so index 2 lies outside its list and it has to start from index 0.
TEST_F(AdsFixture, ACursorBeyondASlotsOwnFloorsStartsItAtTheFirst) {
    AdSettings settings = ThreeFloorSettings();
    // Two interstitial slots with different floor counts share one cursor.
    settings.platformAdData.androidAdData.interstitialFloorData = {{{"a0", "a1", "a2"}}, {{"b0"}}};
    adsdk::SimAdsConfig config = Instant("all");
    config.unitFill["a0"] = config.unitFill["a1"] = adsdk::FillRule{adsdk::FillRule::Kind::None, 0.0, {}};
    Build(config, settings);
    // StartAds is not used because it would run on until the manager is ready. The loop below
    // stops at the very frame on which the cursor reaches 2.
    manager->InitializeAdMob();
    // Hold slot 1 back until slot 0 has moved the shared cursor to 2.
    for (int i = 0; i < 40 && manager->Slots(AdFormat::Interstitial).wantedFloorId < 2; ++i)
        world.Frame(kFrame);
    ASSERT_EQ(manager->Slots(AdFormat::Interstitial).wantedFloorId, 2);
    // Slot 1 is emptied first so that the next call can start a fresh load with the cursor at 2.
    manager->DestroyInterstitialAd(1);
    manager->LoadInterstitialAd(false, true, 1);
    Run(1.0);
    bool slotOneAsked = false;
    for (const auto& load : sdk->loads) slotOneAsked |= load.unit == "b0";
    EXPECT_TRUE(slotOneAsked);
}

// The slot flag machine of a full-screen format, step by step.
struct FlagMachine : AdsFixture, ::testing::WithParamInterface<AdFormat> {};

TEST_P(FlagMachine, LoadShowCloseReplace) {
    const AdFormat format = GetParam();
    {
        Build(Instant("all"));
        StartAds();
        Run(0.5);
        // Returns a fresh copy on each call, so the checks see the slot as it is now and not as it
        // was before the last step.
        const auto state = [&] { return manager->SlotState(format, 0); };
        ASSERT_TRUE(state().isReady);  // preloaded after start-up
        EXPECT_FALSE(state().wantedVisible);
        if (format == AdFormat::Interstitial)
            manager->ShowInterstitialAd(false, 0);
        else
            manager->ShowRewardAd(0);
        EXPECT_TRUE(state().wantedVisible);
        // Even with zero latency an answer needs frames to pass through the dispatcher, so the
        // slot turns visible only after a short run.
        Run(0.5);
        EXPECT_TRUE(state().isReady && state().isVisible);
        ASSERT_TRUE(sim->Ads().ShownFullScreen());
        EXPECT_EQ(sim->Ads().ShownFullScreen()->format, format);
        // A second show of a visible slot only keeps it wanted.
        if (format == AdFormat::Interstitial) manager->ShowInterstitialAd(false, 0);
        sim->Ads().CloseFullScreen();
        Run(0.2);
        EXPECT_FALSE(state().isVisible);
        if (format == AdFormat::Interstitial) {
            // The replacement load starts at once and does not show.
            EXPECT_TRUE(state().Busy());
            EXPECT_FALSE(state().wantedVisible);
        } else {
            // A rewarded slot is reloaded 5 s after the close.
            EXPECT_FALSE(state().Busy());
            // Half a second more than the 5 s wait leaves ten frames for the reload to be sent and
            // answered.
            Run(5.5);
            EXPECT_TRUE(state().isReady);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FullScreen, FlagMachine,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded));

// With every other unit failing, rw-high is the one rewarded floor that can fill. The show call
// finds an emptied slot, so it has to start a load and remember that the ad is wanted.
TEST_F(AdsFixture, ShowWithoutAReadyAdLoadsAndShowsWhenItArrives) {
    adsdk::SimAdsConfig config = Instant("none");
    config.unitFill["rw-high"] = adsdk::FillRule{};
    Build(config, ThreeFloorSettings());
    manager->SetAdsDisabled(true);  // keeps interstitials out of the way; rewarded ads are unaffected
    StartAds();
    // The start-up preload may have filled the slot already, and a ready ad would be shown
    // directly without the load under test.
    manager->DestroyRewardAd(0);
    manager->ShowRewardAd(0);
    EXPECT_TRUE(manager->SlotState(AdFormat::Rewarded, 0).isLoading);
    Run(0.5);
    EXPECT_TRUE(sim->Ads().ShownFullScreen());
}

TEST_F(AdsFixture, CancelledInterstitialStillLoadsButDoesNotShow) {
    Build(Instant("all"));
    StartAds();
    manager->DestroyInterstitialAd(0);
    manager->LoadInterstitialAd(true, false, 0);
    // The cancel comes before any frame runs, so the load's answer cannot have been delivered yet.
    // It withdraws the wish to show but leaves the request alive.
    manager->CancelInterstitialAd();
    Run(0.5);
    EXPECT_TRUE(manager->SlotState(AdFormat::Interstitial, 0).isReady);
    EXPECT_FALSE(sim->Ads().ShownFullScreen());
}

TEST_F(AdsFixture, SdkAnswersChangeSlotsAndRaiseEventsOnlyOnTheMainThread) {
    adsdk::SimAdsConfig config = Instant("all");
    // A latency of 0.2 s is four frames, long enough for the loop below to watch the slot while it
    // is still loading.
    config.loadLatencySeconds = 0.2;
    Build(config);
    std::vector<std::thread::id> threads;
    // Subscribed before the SDK starts, so the event of the very first preload is caught as well.
    Subscription<AdFormat, int> ready(AdManager::onAdReady,
                                      [&](AdFormat, int) { threads.push_back(std::this_thread::get_id()); });
    manager->SetAdsDisabled(true);  // only the rewarded slot loads
    StartAds();
    // The SDK's answer waits for the dispatcher: the slot is still loading until the next frame's update.
    bool sawAnsweredButUnchanged = false;
    for (int i = 0; i < 20 && !manager->SlotState(AdFormat::Rewarded, 0).isReady; ++i) {
        world.Frame(kFrame);
        // The recorder counts an answer before it passes it on, so a raised count with a slot that
        // is not ready is the gap between the SDK's answer and the dispatcher's update.
        if (sdk->answeredLoads > 0 && !manager->SlotState(AdFormat::Rewarded, 0).isReady)
            sawAnsweredButUnchanged = manager->SlotState(AdFormat::Rewarded, 0).isLoading;
    }
    EXPECT_TRUE(sawAnsweredButUnchanged);
    EXPECT_TRUE(manager->SlotState(AdFormat::Rewarded, 0).isReady);
    // Without an event the loop below would check nothing and pass, so at least one is required.
    ASSERT_FALSE(threads.empty());
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdsFixture, RequestsCarryThePlayersPersonalisationChoice) {
    Build(Instant("all"));
    StartAds();
    Run(0.5);
    ASSERT_FALSE(sdk->loads.empty());
    EXPECT_TRUE(sdk->loads.back().nonPersonalised);  // nothing granted yet
    manager->SetPersonalisationGranted(true);
    EXPECT_EQ(prefs.GetInt(AdManager::kPrefPersonalisation), 1);
    // A ready ad was requested under the old choice. Dropping it forces a new request, which must
    // carry the new one.
    manager->DestroyInterstitialAd(0);
    manager->LoadInterstitialAd(false, true, 0);
    Run(0.5);
    EXPECT_FALSE(sdk->loads.back().nonPersonalised);
    // The lookup throws if the key was never sent, so this checks that the consent reached
    // mediation as well as its value.
    EXPECT_TRUE(sim->Ads().MediationConsent().at("gdpr.consent"));
}

TEST_F(AdsFixture, AdsOffStopsInterstitialsButNotRewardedAds) {
    Build(Instant("all"));
    // Set before start-up, so that no interstitial preload is sent in the first place.
    manager->SetAdsDisabled(true);
    StartAds();
    Run(1.0);
    EXPECT_FALSE(manager->SlotState(AdFormat::Interstitial, 0).Busy());
    EXPECT_TRUE(manager->SlotState(AdFormat::Rewarded, 0).isReady);
}

TEST_F(AdsFixture, TheStoreOfTheBuildPicksItsAdConfiguration) {
    AdSettings settings = ThreeFloorSettings();
    settings.platformAdData.thirdPartyAndroidAdData.interstitialFloorData = {{{"store-int"}}};
    for (const auto& [target, unit] : {std::pair{services::TargetStore::GooglePlay, "int-high"},
                                       std::pair{services::TargetStore::NotSpecified, "int-high"},
                                       std::pair{services::TargetStore::AmazonAppStore, "store-int"},
                                       std::pair{services::TargetStore::Portal, "store-int"}}) {
        // A new world for each store keeps one round's store and manager out of the next.
        World other;
        services::StoreSettings storeSettings;
        storeSettings.targetStore = target;
        auto& store = other.CreateObject("Services").AddComponent<services::StoreManager>();
        store.Configure(storeSettings, ".", nullptr, nullptr, nullptr);
        auto& ads = other.CreateObject("ads").AddComponent<AdManager>();
        // The store is handed over before Configure, and the floors are read right after it
        // without a frame being run.
        ads.UseStore(&store);
        ads.Configure(settings, nullptr, nullptr, &prefs);
        // Stops the test before slots[0] is read from an empty list.
        ASSERT_EQ(ads.SlotCount(AdFormat::Interstitial), 1);
        EXPECT_EQ(ads.Slots(AdFormat::Interstitial).slots[0].floors.front(), unit)
            << services::TargetStoreName(target);
    }
}

}  // namespace
}  // namespace hv::ads
