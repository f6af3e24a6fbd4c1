#include "engine/ads/sim_ads_config.h"

#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace hv::adsdk {
namespace {

using Json = nlohmann::json;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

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
        if (!(rate >= 0.0 && rate <= 1.0)) return "a fill rate must be from 0 to 1";
        out = FillRule{FillRule::Kind::Rate, rate, {}};
        return std::nullopt;
    }
    if (value.is_string()) return ParseFillRule(value.get_ref<const std::string&>(), out);
    if (value.is_array()) {
        std::vector<std::string> texts;
        for (const Json& item : value) {
            if (!item.is_string()) return "a fill sequence lists texts (ok, no-fill, network-error)";
            texts.push_back(item.get<std::string>());
        }
        std::vector<std::string_view> views(texts.begin(), texts.end());
        return ParseSequence(views, out);
    }
    return "expected \"all\", \"none\", a rate from 0 to 1 or a sequence of results";
}

// Reads a non-negative number of seconds into `out`.
void Seconds(const Json& object, const char* key, const std::string& where, double& out,
             std::vector<SimAdsProblem>& problems) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_number() || !(it->get<double>() >= 0.0) || !std::isfinite(it->get<double>())) {
        problems.push_back({where + key, "expected a number of seconds, 0 or more"});
        return;
    }
    out = it->get<double>();
}

void Bool(const Json& object, const char* key, const std::string& where, bool& out,
          std::vector<SimAdsProblem>& problems) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_boolean()) {
        problems.push_back({where + key, "expected true or false"});
        return;
    }
    out = it->get<bool>();
}

void UnknownKeys(const Json& object, const std::set<std::string>& known, const std::string& where,
                 std::vector<SimAdsProblem>& problems) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key())) problems.push_back({where + it.key(), "unknown field"});
}

void ReadAdapters(const Json& list, SimAdsConfig& config, std::vector<SimAdsProblem>& problems) {
    if (!list.is_array()) {
        problems.push_back({"adapters", "expected a list of adapters"});
        return;
    }
    config.adapters.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "adapters[" + std::to_string(i) + "].";
        const Json& entry = list[i];
        if (!entry.is_object()) {
            problems.push_back({where.substr(0, where.size() - 1), "expected an object"});
            continue;
        }
        UnknownKeys(entry, {"name", "description", "readyAfterSeconds", "neverReady"}, where, problems);
        SimAdapterConfig adapter;
        const auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            problems.push_back({where + "name", "expected the adapter's name"});
        else
            adapter.name = name->get<std::string>();
        if (const auto d = entry.find("description"); d != entry.end()) {
            if (d->is_string())
                adapter.description = d->get<std::string>();
            else
                problems.push_back({where + "description", "expected a text"});
        }
        Seconds(entry, "readyAfterSeconds", where, adapter.readyAfterSeconds, problems);
        bool never = false;
        Bool(entry, "neverReady", where, never, problems);
        if (never) adapter.readyAfterSeconds = -1.0;
        config.adapters.push_back(std::move(adapter));
    }
}

void ReadConsent(const Json& consent, SimAdsConfig& config, std::vector<SimAdsProblem>& problems) {
    if (!consent.is_object()) {
        problems.push_back({"consent", "expected an object"});
        return;
    }
    const std::string where = "consent.";
    UnknownKeys(consent, {"region", "answers", "latencySeconds", "privacyOptionsRequired"}, where, problems);
    if (const auto r = consent.find("region"); r != consent.end()) {
        if (r->is_string() && r->get<std::string>() == "needs-consent")
            config.consentRegion = ConsentRegion::NeedsConsent;
        else if (r->is_string() && r->get<std::string>() == "not-required")
            config.consentRegion = ConsentRegion::NotRequired;
        else
            problems.push_back({where + "region", "expected \"needs-consent\" or \"not-required\""});
    }
    Bool(consent, "answers", where, config.consentAnswers, problems);
    Seconds(consent, "latencySeconds", where, config.consentLatencySeconds, problems);
    Bool(consent, "privacyOptionsRequired", where, config.privacyOptionsRequired, problems);
}

}  // namespace

std::string FillRule::ToString() const {
    switch (kind) {
        case Kind::All:
            return "all";
        case Kind::None:
            return "none";
        case Kind::Rate:
            return std::to_string(rate);
        case Kind::Sequence: {
            std::string out;
            for (LoadOutcome o : sequence) out += (out.empty() ? "" : "/") + std::string(OutcomeName(o));
            return out;
        }
    }
    return "?";
}

const FillRule& SimAdsConfig::RuleFor(const std::string& adUnitId) const {
    const auto it = unitFill.find(adUnitId);
    return it == unitFill.end() ? fill : it->second;
}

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
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('/', at), text.size());
        items.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (items.size() == 1 && !ParseOutcome(items[0]))
        return "\"" + std::string(text) +
               "\" is not all, none, a rate from 0 to 1 or a sequence such as "
               "no-fill/network-error/ok";
    return ParseSequence(items, out);
}

std::optional<SimAdsConfig> ParseSimAdsConfig(std::string_view json, std::vector<SimAdsProblem>& problems) {
    const std::size_t before = problems.size();
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        problems.push_back({"", "not valid JSON"});
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problems.push_back({"", "expected an object"});
        return std::nullopt;
    }
    SimAdsConfig config;
    UnknownKeys(doc,
                {"initLatencySeconds", "loadLatencySeconds", "showLatencySeconds", "fill", "adUnits",
                 "adapters", "rewardedSeconds", "rewardReportDelaySeconds", "reward", "consent", "online"},
                "", problems);
    Seconds(doc, "initLatencySeconds", "", config.initLatencySeconds, problems);
    Seconds(doc, "loadLatencySeconds", "", config.loadLatencySeconds, problems);
    Seconds(doc, "showLatencySeconds", "", config.showLatencySeconds, problems);
    Seconds(doc, "rewardedSeconds", "", config.rewardedSeconds, problems);
    Seconds(doc, "rewardReportDelaySeconds", "", config.rewardReportDelaySeconds, problems);
    if (const auto f = doc.find("fill"); f != doc.end())
        if (auto why = FillFromJson(*f, config.fill)) problems.push_back({"fill", *why});
    if (const auto units = doc.find("adUnits"); units != doc.end()) {
        if (!units->is_object()) {
            problems.push_back({"adUnits", "expected an object of ad-unit id to fill"});
        } else {
            for (auto it = units->begin(); it != units->end(); ++it) {
                FillRule rule;
                if (auto why = FillFromJson(it.value(), rule))
                    problems.push_back({"adUnits." + it.key(), *why});
                else
                    config.unitFill[it.key()] = std::move(rule);
            }
        }
    }
    if (const auto a = doc.find("adapters"); a != doc.end()) ReadAdapters(*a, config, problems);
    if (const auto r = doc.find("reward"); r != doc.end()) {
        if (!r->is_object()) {
            problems.push_back({"reward", "expected an object with type and amount"});
        } else {
            UnknownKeys(*r, {"type", "amount"}, "reward.", problems);
            if (const auto t = r->find("type"); t != r->end()) {
                if (t->is_string())
                    config.rewardType = t->get<std::string>();
                else
                    problems.push_back({"reward.type", "expected a text"});
            }
            Seconds(*r, "amount", "reward.", config.rewardAmount, problems);
        }
    }
    if (const auto c = doc.find("consent"); c != doc.end()) ReadConsent(*c, config, problems);
    Bool(doc, "online", "", config.online, problems);
    if (problems.size() != before) return std::nullopt;
    return config;
}

std::optional<std::string> ApplySimAdsOverrides(std::string_view spec, SimAdsConfig& config) {
    std::size_t at = 0;
    while (at <= spec.size()) {
        const std::size_t end = std::min(spec.find(',', at), spec.size());
        const std::string_view pair = Trim(spec.substr(at, end - at));
        at = end + 1;
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return "\"" + std::string(pair) + "\" is not KEY=VALUE";
        const std::string key(Trim(pair.substr(0, eq)));
        const std::string_view value = Trim(pair.substr(eq + 1));
        const auto seconds = [&](double& out) -> std::optional<std::string> {
            const auto v = ParseNumber(value);
            if (!v || *v < 0.0) return key + " expects a number of seconds, 0 or more";
            out = *v;
            return std::nullopt;
        };
        std::optional<std::string> why;
        if (key == "fill") {
            why = ParseFillRule(value, config.fill);
            // A run-wide fill wins over the settings' per-unit rules, so "fill=none" fills nothing.
            if (!why) config.unitFill.clear();
        } else if (key.rfind("fill.", 0) == 0 && key.size() > 5) {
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
            if (value == "required") {
                config.consentRegion = ConsentRegion::NeedsConsent;
                config.consentAnswers = true;
            } else if (value == "not-required") {
                config.consentRegion = ConsentRegion::NotRequired;
                config.consentAnswers = true;
            } else if (value == "silent") {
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
        if (why) return "--sim-ads " + std::string(pair) + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace hv::adsdk
