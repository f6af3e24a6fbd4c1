/*
 * Exercises the --sim-ads option at two levels. The parser tests pass argument lists straight to
 * ParseCommandLine and read back options.simAds or the error text. The run tests start the game
 * through RunGame and judge it by exit code and captured output, so they depend on message
 * wording. Each run test keeps its saves in its own temporary folder, and the analytics check
 * reopens the folder that the game run before it has filled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "run_game_binary.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using test::HasSanitizerReport;
using test::LogTail;
using test::RunGame;
using test::RunResult;

TEST(SimAdsOption, AcceptedOrRefusedWithTheReason) {
    // A good value must come back unchanged in options.simAds, and a refused one must be quoted
    // whole in the error, so "fill=2" has to appear there and not just "fill".
    for (const char* good : {"on", "fill=all", "fill=0.25,latency=0.1", "fill=no-fill/ok,consent=silent"}) {
        Command c;
        std::string error;
        EXPECT_TRUE(ParseCommandLine({"--sim-ads", good}, c, error)) << good << ": " << error;
        EXPECT_EQ(c.options.simAds, good);
    }
    for (const char* bad : {"fill=2", "colour=red", "network=up"}) {
        Command c;
        std::string error;
        EXPECT_FALSE(ParseCommandLine({"--sim-ads", bad}, c, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(SimAdsOption, OnByDefaultOffWhenAskedAndForRunsThatPlayByThemselves) {
    struct Case {
        std::vector<std::string> args;
        const char* simAds;
    };
    // An explicit --sim-ads beats the default of a self-playing run: "--autoplay gift" with
    // "--sim-ads on" gives "on", although autoplay without the option does not.
    for (const Case& k : {Case{{}, "on"}, Case{{"--headless", "--frames", "10"}, "on"},
                          Case{{"--sim-ads", "off"}, ""}, Case{{"--autoplay", "deliveries=1"}, ""},
                          Case{{"--autoplay", "tour"}, ""}, Case{{"--map", "0", "--traffic-report", "5"}, ""},
                          Case{{"--autoplay", "deliveries=1,x5", "--sim-ads", "fill=all"}, "fill=all"},
                          Case{{"--autoplay", "gift", "--sim-ads", "on"}, "on"}}) {
        Command c;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(k.args, c, error)) << error;
        std::string line;
        for (const std::string& a : k.args) line += a + " ";
        EXPECT_EQ(c.options.simAds, k.simAds) << line;
    }
}

TEST(SimAdsRun, HeadlessRunLoadsEveryFormatFromTheSimulatedSdk) {
    test::TempDir dir("sim-ads");
    // 240 frames of 0.0166667 s make about 4 s of game time, and the first load of all three
    // formats has to finish within it.
    const RunResult run = RunGame(
        "--headless --frames 240 --fixed-dt 0.0166667 --sim-ads fill=all,consent=not-required "
        "--data-dir " +
        (dir / "d").string());
    ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 30);
    EXPECT_FALSE(HasSanitizerReport(run.err)) << run.err;
    EXPECT_NE(run.err.find("no ad network or consent service is contacted"), std::string::npos);
    // The first load of each format is timed into analytics, which records it in the data folder.
    const RunResult recorded =
        RunGame("--data-dir " + (dir / "d").string() + " analytics list --event admob_ttl");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    for (const char* label : {"first_int_load", "first_ban_load", "first_rw_load"})
        EXPECT_NE(recorded.out.find(label), std::string::npos) << label << "\n" << recorded.out;
}

TEST(SimAdsRun, BrokenAdsSettingsNameTheFieldAndTheGameRunsWithoutAds) {
    test::TempDir dir("sim-ads-broken");
    // The broken settings file goes into a copy of the content, so the real content folder that
    // other tests read stays unchanged.
    std::filesystem::copy(HAULVANE_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the game starts.
    std::ofstream(dir / "content" / "settings" / "sim_ads.json") << R"({"fill": "sometimes"})";
    const RunResult run = RunGame("--headless --frames 120 --fixed-dt 0.0166667 --sim-ads on --content-dir " +
                                  (dir / "content").string() + " --data-dir " + (dir / "d").string());
    ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 30);
    EXPECT_NE(run.err.find("settings/sim_ads.json at fill"), std::string::npos) << LogTail(run.err, 30);
    EXPECT_NE(run.err.find("ads are off for this run"), std::string::npos);
    EXPECT_EQ(run.err.find("first_ban_load"), std::string::npos);
}

}  // namespace
}  // namespace hv::app
