#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings_json.h"

namespace hv::adsdk {

// What one simulated ad load answers.
enum class LoadOutcome { Ok, NoFill, NetworkError };

// How an ad unit fills: always, never, at a rate (seeded), or a scripted sequence whose last entry
// repeats once it has been played.
struct FillRule {
    enum class Kind { All, None, Rate, Sequence };
    Kind kind = Kind::All;
    double rate = 1.0;
    std::vector<LoadOutcome> sequence;
    std::string ToString() const;
};

struct SimAdapterConfig {
    std::string name;
    std::string description;
    double readyAfterSeconds = 0.0;  // after the SDK's own start-up; negative: never ready
};

enum class ConsentRegion { NeedsConsent, NotRequired };

// The behaviour of the desktop's simulated ads and consent SDKs and of its network reachability.
// Defaults come from content/settings/sim_ads.json; a run overrides them with --sim-ads.
struct SimAdsConfig {
    double initLatencySeconds = 0.3;  // SDK start-up until its completion callback
    double loadLatencySeconds = 0.5;  // ad request until loaded / failed
    double showLatencySeconds = 0.1;  // show call until the opened notification
    FillRule fill;                    // every ad unit without a rule of its own
    std::map<std::string, FillRule> unitFill;
    std::vector<SimAdapterConfig> adapters;
    double rewardedSeconds = 5.0;           // how long a rewarded ad's countdown runs
    double rewardReportDelaySeconds = 0.0;  // reward report after the countdown ends (may land after close)
    std::string rewardType = "coins";
    double rewardAmount = 1.0;

    ConsentRegion consentRegion = ConsentRegion::NeedsConsent;
    bool consentAnswers = true;  // false: the consent SDK never calls back
    double consentLatencySeconds = 0.3;
    bool privacyOptionsRequired = true;  // where consent is needed, the privacy-options form is offered

    bool online = true;  // the simulated network reachability

    const FillRule& RuleFor(const std::string& adUnitId) const;
};

// Reads the settings over the defaults. Unknown fields and bad values are problems; the result is
// returned only when there are none.
std::optional<SimAdsConfig> ParseSimAdsConfig(std::string_view json, std::vector<SettingsProblem>& problems);

// Parses a fill value: "all", "none", a rate from 0 to 1, or a sequence of "ok", "no-fill" and
// "network-error" separated by '/' (JSON may also give a list). Returns the reason when invalid.
std::optional<std::string> ParseFillRule(std::string_view text, FillRule& out);

// Applies "--sim-ads KEY=VALUE[,KEY=VALUE...]" (see README): fill, fill.UNIT, latency, init-latency,
// show-latency, adapter-delay, rewarded-seconds, reward-delay, consent=required|not-required|silent,
// consent-latency, network=online|offline. Returns the reason when a pair is not understood.
std::optional<std::string> ApplySimAdsOverrides(std::string_view spec, SimAdsConfig& config);

}  // namespace hv::adsdk
