/*
 * Builds the "Ads" object and wires its components together. AddAds loads both settings files,
 * then takes one of two paths: with both usable it hosts the simulated SDKs and passes them to the
 * managers, otherwise it configures the same managers with ads disabled and null SDKs. The later
 * wiring is shared, so the rest of the game finds the same components either way. Managers are
 * linked through raw pointers and small callbacks, while SimulatedAdsHost owns the simulated
 * platform and keeps it registered as a world system.
 */
#include "ads/ads_scene.h"

#include "ads/ad_manager.h"
#include "ads/ad_manager_seams.h"
#include "ads/click_lock_manager.h"
#include "ads/personalisation_manager.h"
#include "ads/refuel_panel.h"
#include "ads/reward_ads_manager.h"
#include "ads/simulated_ad_overlay.h"
#include "ads/smart_banner_bands.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::ads {
namespace {

// Starts the consent flow before the first frame; the flow starts the ads SDK when it ends.
class ConsentFlowStarter : public Component {
public:
    PersonalisationManager* consent = nullptr;
    void Start() override {
        if (consent != nullptr) consent->DoAuthFlow(nullptr, false, "LOADING");
    }
};

}  // namespace

void SimulatedAdsHost::Host(std::unique_ptr<adsdk::SimulatedAdsPlatform> platform) {
    // Unregisters the previous platform before the assignment below destroys it; otherwise the
    // world would keep a pointer to a dead system.
    Release();
    platform_ = std::move(platform);
    if (platform_ == nullptr) return;
    registeredWith_ = &world();
    registeredWith_->AddSystem(platform_.get());
}

// Clearing registeredWith_ makes a repeat call harmless, which matters because both OnDestroy and
// the destructor come here. The platform itself stays alive after this, until the component dies
// or Host replaces it.
void SimulatedAdsHost::Release() {
    if (registeredWith_ != nullptr && platform_ != nullptr) registeredWith_->RemoveSystem(platform_.get());
    registeredWith_ = nullptr;
}

void SimulatedAdsHost::OnDestroy() {
    Release();
}
SimulatedAdsHost::~SimulatedAdsHost() {
    Release();
}

AdsObjects AddAds(World& world, MainThreadDispatcher* dispatcher, const AdsSceneOptions& options) {
    AdsObjects out;
    std::vector<SettingsProblem> adProblems;
    std::optional<AdSettings> settings = LoadAdSettingsFile(AdSettingsFile(options.contentDir), adProblems);
    // The " at " part appears only for a problem tied to a field: one at enableAdMob reads
    // "settings/ads.json at enableAdMob: ...", and one with an empty path names just the file.
    for (const auto& p : adProblems)
        log::Error("Ads settings settings/ads.json{}{}: {}; ads are off for this run",
                   p.path.empty() ? "" : " at ", p.path, p.message);
    // Loaded even when the ads settings failed, so one run logs the problems of both files.
    std::vector<SettingsProblem> simProblems;
    std::optional<adsdk::SimAdsConfig> sim =
        adsdk::LoadSimAdsConfigFile(adsdk::SimAdsSettingsFile(options.contentDir), simProblems);
    for (const auto& p : simProblems)
        log::Error("Simulated ads settings settings/sim_ads.json{}{}: {}; ads are off for this run",
                   p.path.empty() ? "" : " at ", p.path, p.message);
    if (sim && !options.simAdsOverrides.empty()) {
        // A returned value is the reason for failure. The config is then dropped whole, which
        // leads to the ads-off branch below.
        if (auto why = adsdk::ApplySimAdsOverrides(options.simAdsOverrides, *sim)) {
            log::Error("{}; ads are off for this run", *why);
            sim.reset();
        }
    }

    GameObject& root = world.CreateObject("Ads");
    out.clickLock = &root.AddComponent<ClickLockManager>();
    out.ads = &root.AddComponent<AdManager>();
    // The store is set before Configure hands over the settings, so the choice of platform block
    // is already known by then.
    out.ads->UseStore(options.store);
    out.consent = &root.AddComponent<PersonalisationManager>();
    adsdk::SimulatedAdsSdk* simAds = nullptr;
    adsdk::SimulatedConsentSdk* simConsent = nullptr;
    if (settings && sim) {
        auto& host = root.AddComponent<SimulatedAdsHost>();
        host.Host(std::make_unique<adsdk::SimulatedAdsPlatform>(*sim, options.seed));
        out.sim = host.Platform();
        simAds = &out.sim->Ads();
        simConsent = &out.sim->Consent();
        log::Info(
            "Ads: simulated SDKs on this desktop build (no ad network or consent service is contacted): {}; "
            "{}",
            simAds->Describe(), simConsent->Describe());
        out.ads->Configure(*settings, simAds, &out.sim->Reachability(), nullptr, dispatcher);
        out.consent->Configure(settings->consent, simConsent, out.ads, out.clickLock, dispatcher);
    } else {
        // The default settings with enableAdMob cleared make the delayed interstitial return at
        // its first check, so it never reaches the null SDKs.
        AdSettings off;
        off.enableAdMob = false;
        out.ads->Configure(off, nullptr, nullptr, nullptr, dispatcher);
        out.consent->Configure(off.consent, nullptr, out.ads, out.clickLock, dispatcher);
    }
    root.AddComponent<RewardAdsManager>().Configure(out.ads);
    root.AddComponent<RefuelPanel>().Configure(out.ads);
    auto& seams = root.AddComponent<AdManagerSeams>();
    seams.Configure(out.ads, out.clickLock, out.consent);
    ClickLockManager* lock = out.clickLock;
    AdManager* ads = out.ads;
    // The hooks copy the ads pointer because out is a local of this function. The active slot is
    // looked up inside each call, so a later change of banner is followed.
    lock->SetBannerHooks({[ads] { return ads->bannerWantedVisible(ads->activeBannerRefId()); },
                          [ads] { ads->HideBannerAd(true); },
                          [ads] { ads->ShowBannerAd(ads->activeBannerRefId(), false); }});
    out.overlay = &root.AddComponent<SimulatedAdOverlay>();
    out.overlay->Configure(simAds, simConsent, out.clickLock);
    out.ads->SetInterstitialWaitScreen(out.overlay->waitScreen);
    // Without a consent SDK the gate stays empty, and the ad manager then goes straight to
    // showing. With one, an interstitial asked for too early runs the consent flow first and is
    // shown from the done callback if it is still wanted.
    if (simConsent != nullptr) {
        PersonalisationManager* consent = out.consent;
        out.ads->SetConsentGate({[simConsent] { return simConsent->CanRequestAds(); },
                                 [consent](std::function<void()> done) {
                                     consent->DoAuthFlow(std::move(done), true, "LOADING");
                                 }});
    }
    // The screens that show the smart banner keep its room (the interface is built before the ads).
    PlaceSmartBannerBands(*out.ads);
    // Added last, when the managers, overlay and gate that the flow may touch are already
    // connected.
    if (options.startConsentFlow) root.AddComponent<ConsentFlowStarter>().consent = out.consent;
    return out;
}

}  // namespace hv::ads
