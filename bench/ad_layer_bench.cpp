// The ad layer's cost per frame with every format loaded: a banner on screen, interstitial and rewarded
// slots ready, the simulated SDKs' clock moved every frame, the overlay checking what to draw and the
// click lock idle. Goal: at most 20 us a frame and nothing allocated per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/ad_manager.h"
#include "ads/click_lock_manager.h"
#include "ads/simulated_ad_overlay.h"
#include "engine/ads/simulated_ads_platform.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::ads {
namespace {

void BM_AdLayerFrameWithEveryFormatLoaded(benchmark::State& state) {
    adsdk::SimAdsConfig config;
    config.initLatencySeconds = config.loadLatencySeconds = config.showLatencySeconds = 0.0;
    config.adapters.clear();
    auto sim = std::make_unique<adsdk::SimulatedAdsPlatform>(config, 1);
    MemoryPreferenceStore prefs;
    World world;
    world.AddSystem(sim.get());
    auto& dispatcher = world.CreateObject("dispatcher").AddComponent<MainThreadDispatcher>();
    auto& lock = world.CreateObject("lock").AddComponent<ClickLockManager>();
    auto& manager = world.CreateObject("ads").AddComponent<AdManager>();
    AdSettings settings;
    PlatformAdData& data = settings.platformAdData.androidAdData;
    data.interstitialFloorData = {{{"int-0"}}};
    data.bannerFloorData = {{{"ban-0"}}, {{"ban-1"}}};
    data.rewardFloorData = {{{"rw-0"}}};
    data.rewardedInterstitialFloorData = {{{"rwi-0"}}};
    manager.Configure(settings, &sim->Ads(), &sim->Reachability(), &prefs, &dispatcher);
    auto& overlay = world.CreateObject("overlay").AddComponent<SimulatedAdOverlay>();
    overlay.Configure(&sim->Ads(), &sim->Consent(), &lock);
    manager.InitializeAdMob();
    manager.LoadBannerAd(adsdk::AdSize::Smart(), adsdk::BannerPosition::Top, true, 0);
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);
    if (!manager.SlotState(adsdk::AdFormat::Interstitial, 0).isReady ||
        !manager.SlotState(adsdk::AdFormat::Rewarded, 0).isReady ||
        !manager.SlotState(adsdk::AdFormat::Banner, 0).isVisible) {
        state.SkipWithError("the formats did not all load");
        return;
    }
    for (auto _ : state) world.Frame(1.0 / 60.0);
    world.RemoveSystem(sim.get());
}
BENCHMARK(BM_AdLayerFrameWithEveryFormatLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hv::ads
