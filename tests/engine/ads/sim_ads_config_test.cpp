/*
 * Checks the two ways to configure the simulated ads SDK: parsing a JSON text, and applying a
 * comma-separated override string to an existing config. The parser returns a config, or nothing
 * plus a list of problems with a path and a message. The overrides change the config in place and
 * return a text only on failure, so an empty result means success there but failure in the parser.
 */
#include <gtest/gtest.h>

#include "engine/ads/sim_ads_config.h"

namespace hv::adsdk {
namespace {

TEST(SimAdsConfig, ReadsEveryField) {
    std::vector<SettingsProblem> problems;
    const auto c = ParseSimAdsConfig(R"({
        "initLatencySeconds": 0.2, "loadLatencySeconds": 1.5, "showLatencySeconds": 0,
        "fill": 0.25, "adUnits": {"a": "none", "b": ["no-fill", "ok"], "c": "network-error/ok"},
        "adapters": [{"name": "first", "readyAfterSeconds": 0.5}, {"name": "stuck", "neverReady": true}],
        "rewardedSeconds": 4, "rewardReportDelaySeconds": 1, "reward": {"type": "cash", "amount": 2},
        "consent": {"region": "not-required", "answers": false, "latencySeconds": 2,
                    "privacyOptionsRequired": false},
        "online": false})",
                                     problems);
    ASSERT_TRUE(c) << (problems.empty() ? "" : problems[0].path + ": " + problems[0].message);
    EXPECT_EQ(c->fill.kind, FillRule::Kind::Rate);
    EXPECT_DOUBLE_EQ(c->fill.rate, 0.25);
    // A unit's rule can be a single word, a list or a slash-separated string, and the last two
    // both end up as a sequence of outcomes.
    EXPECT_EQ(c->RuleFor("a").kind, FillRule::Kind::None);
    EXPECT_EQ(c->RuleFor("b").sequence, (std::vector<LoadOutcome>{LoadOutcome::NoFill, LoadOutcome::Ok}));
    EXPECT_EQ(c->RuleFor("c").sequence,
              (std::vector<LoadOutcome>{LoadOutcome::NetworkError, LoadOutcome::Ok}));
    ASSERT_EQ(c->adapters.size(), 2u);
    // The neverReady setting is stored as a negative delay.
    EXPECT_LT(c->adapters[1].readyAfterSeconds, 0.0);
    EXPECT_EQ(c->consentRegion, ConsentRegion::NotRequired);
    EXPECT_FALSE(c->consentAnswers);
    EXPECT_FALSE(c->online);
    EXPECT_EQ(c->rewardType, "cash");
}

TEST(SimAdsConfig, NamesTheFieldAtFault) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The path is empty when the text as a whole is unusable, as with a wrong top-level type or
    // broken JSON. Otherwise it names the field with dots and indices. An unknown key such as
    // "latency" is a problem too and is not skipped.
    for (const Case& k : {Case{"[1]", ""}, Case{"{", ""}, Case{R"({"fill": 1.5})", "fill"},
                          Case{R"({"fill": "sometimes"})", "fill"},
                          Case{R"({"adUnits": {"x": ["ok", "maybe"]}})", "adUnits.x"},
                          Case{R"({"loadLatencySeconds": -1})", "loadLatencySeconds"},
                          Case{R"({"adapters": [{"readyAfterSeconds": 1}]})", "adapters[0].name"},
                          Case{R"({"consent": {"region": "mars"}})", "consent.region"},
                          Case{R"({"consent": {"answers": "yes"}})", "consent.answers"},
                          Case{R"({"latency": 1})", "latency"}}) {
        SCOPED_TRACE(k.json);
        std::vector<SettingsProblem> problems;
        EXPECT_FALSE(ParseSimAdsConfig(k.json, problems));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].path, k.path);
    }
}

TEST(SimAdsConfig, CommandLineOverrides) {
    SimAdsConfig c;
    // The config starts with a unit rule and an adapter so that the overrides have something to
    // clear and something to change.
    c.unitFill["x"] = FillRule{};
    c.adapters = {{"a", "", 0.0}};
    EXPECT_FALSE(
        ApplySimAdsOverrides("fill=none,latency=0.1,adapter-delay=2,consent=silent,network=offline", c));
    EXPECT_EQ(c.fill.kind, FillRule::Kind::None);
    EXPECT_TRUE(c.unitFill.empty());  // a run-wide fill wins over the settings' per-unit rules
    EXPECT_DOUBLE_EQ(c.loadLatencySeconds, 0.1);
    EXPECT_DOUBLE_EQ(c.adapters[0].readyAfterSeconds, 2.0);
    EXPECT_FALSE(c.consentAnswers);
    EXPECT_FALSE(c.online);
    // A unit's rule given after a run-wide fill in the same string survives it.
    EXPECT_FALSE(ApplySimAdsOverrides("fill=0.5,fill.rw-0=no-fill/ok", c));
    EXPECT_EQ(c.RuleFor("rw-0").kind, FillRule::Kind::Sequence);
    for (const char* bad : {"fill", "fill=2", "latency=-1", "colour=red", "consent=maybe", "network=up"}) {
        SimAdsConfig d;
        const auto why = ApplySimAdsOverrides(bad, d);
        ASSERT_TRUE(why) << bad;
        // The explanation has to quote the offending entry, so that it can be found in a longer
        // override string.
        EXPECT_NE(why->find(bad), std::string::npos) << *why;
    }
}

}  // namespace
}  // namespace hv::adsdk
