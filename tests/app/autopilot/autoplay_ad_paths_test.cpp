// The autopilot's ad paths in the real binary over the simulated ads SDK: collecting with x5 stores
// five times the pay when every advert fills and the regular pay when none does; the free-cash gift
// pays once its advert has run to the end.
#include <gtest/gtest.h>

#include "../run_game_binary.h"
#include "app/app_options.h"
#include "app/autopilot/autoplay_options.h"
#include "support/temp_dir.h"

#include <regex>
#include <string>

namespace {

using hv::test::RunGame;
using hv::test::RunResult;

TEST(AutoplayAdPathOptions, ReadsX5AndGiftAndRefusesOtherPaths) {
    hv::app::AppOptions o;
    std::string error;
    ASSERT_TRUE(hv::app::ParseAutoplay("deliveries=2,x5", o, error)) << error;
    EXPECT_EQ(o.autoplayMode, hv::app::AutoplayMode::Deliveries);
    EXPECT_EQ(o.autoplayDeliveries, 2);
    EXPECT_TRUE(o.autoplayX5);
    // The same object still holds autoplayX5 from the parse above, so the check after this shows
    // that a new parse clears it.
    ASSERT_TRUE(hv::app::ParseAutoplay("deliveries=1,refuel", o, error)) << error;
    EXPECT_TRUE(o.autoplayRefuel);
    EXPECT_FALSE(o.autoplayX5);
    ASSERT_TRUE(hv::app::ParseAutoplay("gift", o, error)) << error;
    EXPECT_EQ(o.autoplayMode, hv::app::AutoplayMode::Gift);
    // Refused in turn: a trailing comma, an unknown path, an empty count, a zero count, two paths
    // at once and a misspelt mode.
    for (const char* bad : {"deliveries=1,", "deliveries=1,x4", "deliveries=,x5", "deliveries=0,x5",
                            "deliveries=1,x5,refuel", "gifts"}) {
        hv::app::AppOptions fresh;
        error.clear();
        EXPECT_FALSE(hv::app::ParseAutoplay(bad, fresh, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        // The case with both x5 and refuel names two valid paths before it fails, so these checks
        // show that a refused parse leaves neither flag set.
        EXPECT_FALSE(fresh.autoplayX5) << bad;
        EXPECT_FALSE(fresh.autoplayRefuel) << bad;
    }
}

// Asks the binary for the stored value, so the run that wrote it must have ended. A failed command
// gives -1, which matches neither a pay nor the zero expected in the checks below.
int StoredCurrency(const std::string& dataDir) {
    const RunResult run = RunGame(dataDir + " prefs get Currency");
    return run.exitCode == 0 ? std::stoi(run.out) : -1;
}

// Reads the pay from the summary of a run of exactly one delivery. No match gives -1, which the
// callers' ASSERT_GT turns into a failure before the pay is compared with the store.
int Paid(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("deliveries 1 of 1, paid ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

TEST(AutoplayAdPaths, X5WithEveryAdvertFillingStoresFiveTimesThePay) {
    const hv::test::TempDir data("autoplay-x5-fill-all");
    const std::string dataDir = "--data-dir " + data.path().string();
    const RunResult run = RunGame(
        "--headless --no-render --map 0 --autoplay deliveries=1,x5 "
        "--sim-ads fill=all,consent=not-required " +
        dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out << hv::test::LogTail(run.err, 30);
    EXPECT_NE(run.out.find("pressed x5"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rewarded advert ran to its end"), std::string::npos) << run.out;
    const int pay = Paid(run.out);
    ASSERT_GT(pay, 0) << run.out;
    // The summary gives the regular pay even after x5, and a new data directory starts without
    // cash, so the store holds the whole reward: a pay of 300 must leave 1500.
    EXPECT_EQ(StoredCurrency(dataDir), 5 * pay);
}

TEST(AutoplayAdPaths, X5WithNoAdvertFillingStoresThePayOnce) {
    const hv::test::TempDir data("autoplay-x5-fill-none");
    const std::string dataDir = "--data-dir " + data.path().string();
    const RunResult run = RunGame(
        "--headless --no-render --map 0 --autoplay deliveries=1,x5 "
        "--sim-ads fill=none,consent=not-required " +
        dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out << hv::test::LogTail(run.err, 30);
    // Without an advert the game hides the x5 offer, so the regular pay is collected and said why.
    EXPECT_NE(run.out.find("no x5 offer on the result screen (no rewarded advert ready)"), std::string::npos)
        << run.out;
    const int pay = Paid(run.out);
    ASSERT_GT(pay, 0) << run.out;
    // Exact equality rules out both a lost pay and a multiplied one: a pay of 300 must leave 300,
    // not 0 or 1500.
    EXPECT_EQ(StoredCurrency(dataDir), pay);
}

TEST(AutoplayAdPaths, RunsDryWaitsOutTheRefuelPanelWatchesTheInterstitialAndDelivers) {
    const hv::test::TempDir data("autoplay-refuel");
    const RunResult run = RunGame(
        "--headless --no-render --map 0 --autoplay deliveries=1,refuel "
        "--sim-ads fill=all,consent=not-required --data-dir " +
        data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out << hv::test::LogTail(run.err, 30);
    // Each step is searched from where the previous one was found, so a message printed only
    // earlier does not count. The early press must therefore come between the waiting label and
    // the live one, and the interstitial after the refuelling.
    std::size_t at = 0;
    for (const char* step :
         {"out of fuel: the refuel panel reads \"Refueling   \"", "an early press did nothing",
          "the panel reads \"Continue >\"", "refuelled", "interstitial up", "deliveries 1 of 1"}) {
        const std::size_t found = run.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the earlier steps:\n" << run.out;
        at = found;
    }
}

TEST(AutoplayAdPaths, FreeCashGiftPaysAfterItsAdvertRunsToTheEnd) {
    const hv::test::TempDir data("autoplay-gift");
    const std::string dataDir = "--data-dir " + data.path().string();
    const RunResult run =
        RunGame("--headless --no-render --autoplay gift --sim-ads fill=all,consent=not-required " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out << hv::test::LogTail(run.err, 30);
    EXPECT_NE(run.out.find("gift paid, cash before 0"), std::string::npos) << run.out;
    // The amount is left open: a positive value passes, while the -1 of a failed query does not.
    EXPECT_GT(StoredCurrency(dataDir), 0);
}

// A first launch where consent is needed puts the consent form up over the "LOADING" click lock; the
// form must take the answer (drawn under the lock it could not) before the gift can be taken.
TEST(AutoplayAdPaths, FirstLaunchThatNeedsConsentAnswersTheFormAndPaysTheGift) {
    const hv::test::TempDir data("autoplay-gift-consent");
    const std::string dataDir = "--data-dir " + data.path().string();
    // Only consent=required differs from the gift test above, so the form stands between this
    // launch and the same payment.
    const RunResult run =
        RunGame("--headless --no-render --autoplay gift --sim-ads fill=all,consent=required " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out << hv::test::LogTail(run.err, 30);
    EXPECT_NE(run.out.find("answered the consent form with Consent"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gift paid, cash before 0"), std::string::npos) << run.out;
}

TEST(AutoplayAdPaths, FreeCashGiftWithNoAdvertPaysNothingAndFails) {
    const hv::test::TempDir data("autoplay-gift-none");
    const std::string dataDir = "--data-dir " + data.path().string();
    const RunResult run =
        RunGame("--headless --no-render --autoplay gift --sim-ads fill=none,consent=not-required " + dataDir);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("gift not paid"), std::string::npos) << run.out;
    // The zero must come from a successful query: the game run ends with exit code 1, yet the
    // store still has to answer, since a failed query would give -1.
    EXPECT_EQ(StoredCurrency(dataDir), 0);
}

}  // namespace
