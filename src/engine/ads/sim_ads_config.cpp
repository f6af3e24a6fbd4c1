/*
 * Reads the settings of the simulated ads SDK from JSON and applies short KEY=VALUE overrides on
 * top. Both routes end in the same fill-rule parser, so a rule written as text means the same in
 * either place. Helpers that return an optional string use it for the error: an empty optional
 * means success. The JSON route gathers problems and yields no config if it found one, while the
 * override route stops at the first bad pair. RuleFor then gives the rule for an ad unit, falling
 * back to the general one.
 */
#include "engine/ads/sim_ads_config.h"

#include <charconv>
#include <cmath>

#include "engine/core/settings_json.h"

namespace hv::adsdk {
namespace {

using Json = nlohmann::json;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be one finite number: "0.5" passes, while "0.5s", an empty text and "inf" do
// not. The isfinite test is needed because from_chars accepts "inf" and "nan".
std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<LoadOutcome> ParseOutcome(std::string_view text) {
    text = Trim(text);
    if (text == "ok") return LoadOutcome::Ok;
    if (text == "no-fill") return LoadOutcome::NoFill;
    if (text == "network-error") return LoadOutcome::NetworkError;
    return std::nullopt;
}

// The words match those ParseOutcome accepts, so a sequence printed by FillRule::ToString can be
// parsed again. Change both together.
const char* OutcomeName(LoadOutcome outcome) {
    switch (outcome) {
        case LoadOutcome::Ok:
            return "ok";
        case LoadOutcome::NoFill:
            return "no-fill";
        case LoadOutcome::NetworkError:
            return "network-error";
    }
    return "?";
}

// Builds the rule in a local and moves it to out only once each item has parsed, so a failure
// leaves the caller's rule untouched.
std::optional<std::string> ParseSequence(const std::vector<std::string_view>& items, FillRule& out) {
    FillRule rule;
    rule.kind = FillRule::Kind::Sequence;
    for (std::string_view item : items) {
        const auto outcome = ParseOutcome(item);
        if (!outcome) return "\"" + std::string(Trim(item)) + "\" is not one of ok, no-fill, network-error";
        rule.sequence.push_back(*outcome);
    }
    if (rule.sequence.empty()) return "a fill sequence needs at least one entry";
    out = std::move(rule);
    return std::nullopt;
}

// Reads one fill value from JSON (a text, a number or a list of texts).
std::optional<std::string> FillFromJson(const Json& value, FillRule& out) {
    if (value.is_number()) {
        const double rate = value.get<double>();
        // Written as a negated range test so that a NaN would be refused as well.
        if (!(rate >= 0.0 && rate <= 1.0)) return "a fill rate must be from 0 to 1";
        out = FillRule{FillRule::Kind::Rate, rate, {}};
        return std::nullopt;
    }
    // A JSON text goes through the same parser as an override, so "0.5" in quotes and a plain 0.5
    // both give a rate.
    if (value.is_string()) return ParseFillRule(value.get_ref<const std::string&>(), out);
    if (value.is_array()) {
        std::vector<std::string> texts;
        for (const Json& item : value) {
            if (!item.is_string()) return "a fill sequence lists texts (ok, no-fill, network-error)";
            texts.push_back(item.get<std::string>());
        }
        // The views point into texts, so they are made after the last push_back; a growing vector
        // would move its strings and leave earlier views dangling.
        std::vector<std::string_view> views(texts.begin(), texts.end());
        return ParseSequence(views, out);
    }
    return "expected \"all\", \"none\", a rate from 0 to 1 or a sequence of results";
}

// A missing list keeps the adapters already in config, while a given list replaces them
// completely, even when it is empty. A bad entry is reported under its index, such as
// "adapters[1]", and reading goes on so that one pass finds the problems of the later entries too.
void ReadAdapters(SettingsFields& fields, SimAdsConfig& config) {
    const Json* list = fields.Find("adapters");
    if (list == nullptr) return;
    if (!list->is_array()) {
        fields.Problem("adapters", "expected a list of adapters");
        return;
    }
    config.adapters.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "adapters[" + std::to_string(i) + "]";
        const Json& entry = (*list)[i];
        if (!entry.is_object()) {
            fields.problems().push_back({where, "expected an object"});
            continue;
        }
        SettingsFields r(entry, where, fields.problems());
        SimAdapterConfig adapter;
        r.Text("name", adapter.name);
        if (adapter.name.empty()) r.Problem("name", "expected the adapter's name");
        r.Text("description", adapter.description);
        r.Seconds("readyAfterSeconds", adapter.readyAfterSeconds);
        bool never = false;
        r.Bool("neverReady", never);
        // neverReady wins over readyAfterSeconds in the same entry. The mark is negative, which a
        // delay given as an override cannot be.
        if (never) adapter.readyAfterSeconds = -1.0;
        r.Unknown();
        config.adapters.push_back(std::move(adapter));
    }
}

void ReadConsent(SettingsFields& fields, SimAdsConfig& config) {
    const Json* consent = fields.Object("consent");
    if (consent == nullptr) return;
    SettingsFields r(*consent, "consent", fields.problems());
    // An absent region keeps the current value; a value that is not a text gets the same message
    // as an unknown word.
    if (const Json* region = r.Find("region")) {
        if (region->is_string() && region->get<std::string>() == "needs-consent")
            config.consentRegion = ConsentRegion::NeedsConsent;
        else if (region->is_string() && region->get<std::string>() == "not-required")
            config.consentRegion = ConsentRegion::NotRequired;
        else
            r.Problem("region", "expected \"needs-consent\" or \"not-required\"");
    }
    r.Bool("answers", config.consentAnswers);
    r.Seconds("latencySeconds", config.consentLatencySeconds);
    r.Bool("privacyOptionsRequired", config.privacyOptionsRequired);
    r.Unknown();
}

}  // namespace

std::string FillRule::ToString() const {
    switch (kind) {
        case Kind::All:
            return "all";
        case Kind::None:
            return "none";
        case Kind::Rate:
            // Prints six decimals, so 0.5 becomes "0.500000".
            return std::to_string(rate);
        case Kind::Sequence: {
            std::string out;
            for (LoadOutcome o : sequence) out += (out.empty() ? "" : "/") + std::string(OutcomeName(o));
            return out;
        }
    }
    return "?";
}

// The id must match exactly. The reference points into this config, so it ends with the config, or
// earlier if the unit's entry is erased, as a general fill override does.
const FillRule& SimAdsConfig::RuleFor(const std::string& adUnitId) const {
    const auto it = unitFill.find(adUnitId);
    return it == unitFill.end() ? fill : it->second;
}

// Tries the forms from the most specific to the loosest: the words all and none, then a number,
// then a sequence split at slashes. The number test comes before the split, so "1.5" is refused as
// a rate out of range and not as an unknown word.
std::optional<std::string> ParseFillRule(std::string_view text, FillRule& out) {
    text = Trim(text);
    if (text == "all") {
        out = FillRule{FillRule::Kind::All, 1.0, {}};
        return std::nullopt;
    }
    if (text == "none") {
        out = FillRule{FillRule::Kind::None, 0.0, {}};
        return std::nullopt;
    }
    if (const auto rate = ParseNumber(text)) {
        if (!(*rate >= 0.0 && *rate <= 1.0)) return "a fill rate must be from 0 to 1";
        out = FillRule{FillRule::Kind::Rate, *rate, {}};
        return std::nullopt;
    }
    std::vector<std::string_view> items;
    std::size_t at = 0;
    // The test is <= so that an empty last item is still seen. "no-fill/ok" has 10 characters: the
    // items start at 0 and 8, then at becomes 11 and the loop ends. "ok/" gives a second, empty
    // item, which ParseSequence refuses.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('/', at), text.size());
        items.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // A lone unknown word could have been meant as any form, so the message lists them all. In
    // "ok/maybe" the intent is clear, and ParseSequence names just the bad item.
    if (items.size() == 1 && !ParseOutcome(items[0]))
        return "\"" + std::string(text) +
               "\" is not all, none, a rate from 0 to 1 or a sequence such as "
               "no-fill/network-error/ok";
    return ParseSequence(items, out);
}

namespace {

// Problems already in the list when the call starts do not count against this document; the size
// is compared with the one noted at the start. One new problem is enough to return nothing, so
// callers do not get a half-read config.
std::optional<SimAdsConfig> ReadSimAdsConfig(const Json& doc, std::vector<SettingsProblem>& problems) {
    const std::size_t before = problems.size();
    SimAdsConfig config;
    SettingsFields r(doc, "", problems);
    r.Seconds("initLatencySeconds", config.initLatencySeconds);
    r.Seconds("loadLatencySeconds", config.loadLatencySeconds);
    r.Seconds("showLatencySeconds", config.showLatencySeconds);
    r.Seconds("rewardedSeconds", config.rewardedSeconds);
    r.Seconds("rewardReportDelaySeconds", config.rewardReportDelaySeconds);
    if (const Json* f = r.Find("fill"))
        if (auto why = FillFromJson(*f, config.fill)) r.Problem("fill", *why);
    if (const Json* units = r.Find("adUnits")) {
        if (!units->is_object()) {
            r.Problem("adUnits", "expected an object of ad-unit id to fill");
        } else {
            for (auto it = units->begin(); it != units->end(); ++it) {
                // Each unit is parsed into its own rule, so a bad one is reported under its id and
                // adds no entry to unitFill.
                FillRule rule;
                if (auto why = FillFromJson(it.value(), rule))
                    problems.push_back({"adUnits." + it.key(), *why});
                else
                    config.unitFill[it.key()] = std::move(rule);
            }
        }
    }
    ReadAdapters(r, config);
    if (const Json* reward = r.Find("reward")) {
        if (!reward->is_object()) {
            r.Problem("reward", "expected an object with type and amount");
        } else {
            SettingsFields rr(*reward, "reward", problems);
            rr.Text("type", config.rewardType);
            rr.Seconds("amount", config.rewardAmount);
            rr.Unknown();
        }
    }
    ReadConsent(r, config);
    r.Bool("online", config.online);
    r.Unknown();
    if (problems.size() != before) return std::nullopt;
    return config;
}

}  // namespace

std::optional<SimAdsConfig> ParseSimAdsConfig(std::string_view json, std::vector<SettingsProblem>& problems) {
    const std::optional<Json> doc = OpenSettingsObject(json, problems);
    return doc ? ReadSimAdsConfig(*doc, problems) : std::nullopt;
}

// Pairs are applied from left to right straight into config, so a later pair can undo an earlier
// one, and pairs before a bad one stay applied when the error is returned. Commas part the pairs,
// which is why a fill sequence uses slashes: "fill=no-fill/ok,latency=2" is two pairs.
std::optional<std::string> ApplySimAdsOverrides(std::string_view spec, SimAdsConfig& config) {
    std::size_t at = 0;
    while (at <= spec.size()) {
        const std::size_t end = std::min(spec.find(',', at), spec.size());
        const std::string_view pair = Trim(spec.substr(at, end - at));
        at = end + 1;
        // Empty pieces are skipped, so an empty spec or a trailing comma is no error.
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return "\"" + std::string(pair) + "\" is not KEY=VALUE";
        const std::string key(Trim(pair.substr(0, eq)));
        const std::string_view value = Trim(pair.substr(eq + 1));
        // Writes to out only when the value is a number of 0 or more, so a refused value leaves
        // the setting as it was.
        const auto seconds = [&](double& out) -> std::optional<std::string> {
            const auto v = ParseNumber(value);
            if (!v || *v < 0.0) return key + " expects a number of seconds, 0 or more";
            out = *v;
            return std::nullopt;
        };
        std::optional<std::string> why;
        if (key == "fill") {
            // Order matters because of the clear below: "fill=none,fill.a=ok" still fills unit a,
            // while "fill.a=ok,fill=none" drops its rule.
            why = ParseFillRule(value, config.fill);
            // A run-wide fill wins over the settings' per-unit rules, so "fill=none" fills nothing.
            if (!why) config.unitFill.clear();
        } else if (key.rfind("fill.", 0) == 0 && key.size() > 5) {
            // The size test before this branch asks for at least one character after "fill.", so a
            // bare "fill." ends as an unknown key.
            FillRule rule;
            why = ParseFillRule(value, rule);
            if (!why) config.unitFill[key.substr(5)] = std::move(rule);
        } else if (key == "latency") {
            why = seconds(config.loadLatencySeconds);
        } else if (key == "init-latency") {
            why = seconds(config.initLatencySeconds);
        } else if (key == "show-latency") {
            why = seconds(config.showLatencySeconds);
        } else if (key == "adapter-delay") {
            // Parsed into a local first, then given to each adapter, including those the settings
            // marked as never ready.
            double delay = 0.0;
            why = seconds(delay);
            if (!why)
                for (auto& a : config.adapters) a.readyAfterSeconds = delay;
        } else if (key == "rewarded-seconds") {
            why = seconds(config.rewardedSeconds);
        } else if (key == "reward-delay") {
            why = seconds(config.rewardReportDelaySeconds);
        } else if (key == "consent-latency") {
            why = seconds(config.consentLatencySeconds);
        } else if (key == "consent") {
            // Naming a region also turns answers back on, so "consent=silent,consent=required"
            // ends with a consent service that answers.
            if (value == "required") {
                config.consentRegion = ConsentRegion::NeedsConsent;
                config.consentAnswers = true;
            } else if (value == "not-required") {
                config.consentRegion = ConsentRegion::NotRequired;
                config.consentAnswers = true;
            } else if (value == "silent") {
                // The region is left as it was; only the answering is switched off.
                config.consentAnswers = false;
            } else {
                why = "consent expects required, not-required or silent";
            }
        } else if (key == "network") {
            if (value == "online" || value == "offline")
                config.online = value == "online";
            else
                why = "network expects online or offline";
        } else {
            why = "unknown key \"" + key + "\"";
        }
        // The pair is quoted as it was typed, so the user can find it in a long option.
        if (why) return "--sim-ads " + std::string(pair) + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace hv::adsdk
