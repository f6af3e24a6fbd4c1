#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/sim_ads_config.h"
#include "engine/ads/sim_worker.h"
#include "engine/ads/simulated_ads_sdk.h"
#include "engine/ads/simulated_consent_sdk.h"
#include "engine/ads/simulated_reachability.h"
#include "engine/core/engine_system.h"

namespace hv::adsdk {

// Where the simulated SDKs' defaults live, relative to the content folder.
std::filesystem::path SimAdsSettingsFile(const std::filesystem::path& contentDir);

// Reads the simulated SDKs' settings file. A missing, unreadable or invalid file adds its problems
// (with the field at fault) and returns nothing; the caller then runs without ads.
std::optional<SimAdsConfig> LoadSimAdsConfigFile(const std::filesystem::path& file,
                                                 std::vector<SettingsProblem>& problems);

// The desktop's ads, consent and reachability stand-ins with the threads they answer on, and the engine
// system that moves their clock at the end of every frame (so their answers reach the main-thread
// dispatcher by the next frame's update). Ads and consent answer on threads of their own; the ads
// thread is advanced first, so answers due in the same frame are queued in the same order every run.
class SimulatedAdsPlatform : public EngineSystem {
public:
    SimulatedAdsPlatform(const SimAdsConfig& config, std::uint64_t seed);
    ~SimulatedAdsPlatform() override;

    const char* SystemName() const override { return "SimulatedAds"; }
    void EndFrame(World& world) override;

    // Tests drive the clock by hand.
    void AdvanceTo(double seconds);

    SimulatedAdsSdk& Ads() { return *ads_; }
    SimulatedConsentSdk& Consent() { return *consent_; }
    SimulatedReachability& Reachability() { return reachability_; }
    const SimAdsConfig& Config() const { return config_; }

private:
    SimAdsConfig config_;
    SimulatedReachability reachability_;
    std::unique_ptr<SimulatedAdsSdk> ads_;
    std::unique_ptr<SimulatedConsentSdk> consent_;
    std::unique_ptr<SimWorker> adsThread_;
    std::unique_ptr<SimWorker> consentThread_;
};

}  // namespace hv::adsdk
