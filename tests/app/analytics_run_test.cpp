/*
 * Runs the game binary to record analytics in a temporary data directory, then runs it again with
 * "analytics list" and checks the printed rows. The launches in a test share state only through
 * that directory, so a recording run must finish before the listing that reads it. Lines splits
 * the output into rows, and Find locates events in them by a tab-led name or by a JSON payload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_game_binary.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using test::LogTail;
using test::RunGame;
using test::RunResult;

// getline yields no extra entry after a final newline, so the size is the number of printed rows,
// and empty output gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The position of the first line at or after `from` that holds `needle`, or the end.
std::size_t Find(const std::vector<std::string>& lines, const std::string& needle, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return i;
    // The end doubles as "not found", and a search started there finds nothing either. A miss thus
    // carries through a chain of searches, and a caller need check only the last result.
    return lines.size();
}

TEST(AnalyticsRun, ADeliveryIsRecordedAndListedInOrder) {
    const test::TempDir dir("analytics-run");
    const std::string data = "--data-dir " + (dir / "d").string();
    const RunResult run =
        RunGame("--headless --map 0 --autoplay deliveries=1 --sim-ads consent=not-required " + data);
    ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 30);

    const RunResult list = RunGame(data + " analytics list");
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> lines = Lines(list.out);
    // The start-up events first, then the screens of the level entry and the quit's session stats.
    const std::size_t userId = Find(lines, "\tuser_id\t");
    const std::size_t appOpen = Find(lines, "\tapp_open");
    const std::size_t loading = Find(lines, R"({"screen_name":"loading"})", appOpen);
    const std::size_t ingame = Find(lines, R"({"screen_name":"ingame"})", loading);
    // Each search starts at the previous hit, so a stats position below the row count proves the
    // whole order: app_open, loading, ingame, then the exit stats.
    const std::size_t stats = Find(lines, "\tsession_exit_stats\t", ingame);
    EXPECT_EQ(userId, 0u) << list.out;
    EXPECT_EQ(appOpen, 1u) << list.out;
    EXPECT_LT(stats, lines.size()) << list.out;
    EXPECT_LT(Find(lines, "\tadmob_ttl\t"), lines.size()) << "the ad manager's events reach the recorder\n"
                                                          << list.out;

    const RunResult tail = RunGame(data + " analytics list --tail 2");
    EXPECT_EQ(Lines(tail.out).size(), 2u) << tail.out;
    const RunResult opens = RunGame(data + " analytics list --event app_open");
    EXPECT_EQ(Lines(opens.out).size(), 1u) << opens.out;

    // A second launch keeps the player's id and adds to the same file.
    const RunResult again = RunGame("--headless --frames 120 " + data);
    ASSERT_EQ(again.exitCode, 0) << LogTail(again.err, 30);
    const std::vector<std::string> ids = Lines(RunGame(data + " analytics list --event app_open").out);
    EXPECT_EQ(ids.size(), 2u);
    const std::vector<std::string> all = Lines(RunGame(data + " analytics list").out);
    // The first launch's id is in row 0, so starting from row 1 skips it and can only find an id
    // recorded later.
    const std::size_t second = Find(all, "\tuser_id\t", userId + 1);
    ASSERT_LT(second, all.size());
    // The text from the last tab onward is the final column, so the ids are compared without the
    // columns before it, which may differ between launches.
    EXPECT_EQ(all[second].substr(all[second].rfind('\t')), all[userId].substr(all[userId].rfind('\t')));
}

TEST(AnalyticsRun, ListRefusesBadArguments) {
    const test::TempDir dir("analytics-run");
    const std::string data = "--data-dir " + (dir / "d").string();
    // Covers a missing subcommand, an unknown one, a tail count that is missing, zero or not a
    // number, and an unknown option.
    for (const char* bad : {"analytics", "analytics show", "analytics list --tail", "analytics list --tail 0",
                            "analytics list --tail x", "analytics list --colour red"}) {
        const RunResult r = RunGame(data + " " + bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("usage: haulvane"), std::string::npos) << bad << ": " << r.err;
    }
    const RunResult empty = RunGame(data + " analytics list");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.out.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "d" / "analytics.sqlite"));  // listing creates nothing
}

TEST(AnalyticsRun, AnSdkThatNeverComesUpRecordsNothingAndBadSettingsNameTheirField) {
    const test::TempDir dir("analytics-off");
    // The test rewrites a settings file, so it works on a copy and leaves the shared content as it
    // was.
    std::filesystem::copy(HAULVANE_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    const auto settings = dir / "content" / "settings" / "analytics.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // binary starts.
    std::ofstream(settings) << R"({"status": "missing", "availableAfterSeconds": 0.1})";
    const std::string content = "--content-dir " + (dir / "content").string();
    const std::string data = "--data-dir " + (dir / "d").string();
    const RunResult run = RunGame("--headless --frames 120 " + content + " " + data);
    ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 30);
    EXPECT_NE(run.err.find("Google Play Services not installed! Unable to initialise Firebase."),
              std::string::npos)
        << LogTail(run.err, 30);
    EXPECT_TRUE(RunGame(data + " analytics list").out.empty());

    // Opening the file truncates it, so these settings replace the earlier ones instead of
    // following them.
    std::ofstream(settings) << R"({"status": "sometimes"})";
    const RunResult check = RunGame(content + " content check");
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.out.find("settings/analytics.json"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("status"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace hv::app
