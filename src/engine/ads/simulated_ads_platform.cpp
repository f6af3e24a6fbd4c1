/*
 * Builds the simulated ads and consent SDKs on two workers and drives both from the frame's end.
 * EndFrame passes the world's unscaledTime to AdvanceTo, which finishes the ads jobs due by then
 * before the consent thread moves.
 */
#include "engine/ads/simulated_ads_platform.h"

#include "engine/core/settings_json.h"
#include "engine/core/world.h"

namespace hv::adsdk {

std::filesystem::path SimAdsSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "sim_ads.json";
}

std::optional<SimAdsConfig> LoadSimAdsConfigFile(const std::filesystem::path& file,
                                                 std::vector<SettingsProblem>& problems) {
    const std::optional<std::string> text = ReadSettingsText(file, problems);
    return text ? ParseSimAdsConfig(*text, problems) : std::nullopt;
}

// The SDKs are made in the body because ads_ and consent_ are declared before the threads, so
// initialisers for them would run while the thread pointers were still null.
SimulatedAdsPlatform::SimulatedAdsPlatform(const SimAdsConfig& config, std::uint64_t seed)
    : config_(config),
      reachability_(config.online),
      adsThread_(std::make_unique<SimWorker>("sim-ads")),
      consentThread_(std::make_unique<SimWorker>("sim-consent")) {
    ads_ = std::make_unique<SimulatedAdsSdk>(config_, seed, *adsThread_, &reachability_);
    consent_ = std::make_unique<SimulatedConsentSdk>(config_, *consentThread_);
}

SimulatedAdsPlatform::~SimulatedAdsPlatform() {
    // Stop the threads first: a job still queued must not run against a freed SDK.
    adsThread_.reset();
    consentThread_.reset();
}

void SimulatedAdsPlatform::EndFrame(World& world) {
    AdvanceTo(world.time().unscaledTime);
}

void SimulatedAdsPlatform::AdvanceTo(double seconds) {
    // Blocks until the due jobs are done, so the caller must hold no lock that an ads or consent
    // job takes.
    adsThread_->Advance(seconds);
    consentThread_->Advance(seconds);
}

}  // namespace hv::adsdk
