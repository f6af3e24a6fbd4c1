/*
 * Tests two parts of local analytics: a recorder that appends records to a file, and the parser
 * for the analytics settings. Append only queues a record; Flush, or destroying the recorder, gets
 * the queue written, so the tests do one or the other before they read. Read works on the path
 * alone and needs no live recorder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/analytics/analytics_recorder.h"
#include "engine/analytics/analytics_settings.h"
#include "support/temp_dir.h"

namespace hv::analytics {
namespace {

TEST(AnalyticsRecorder, AppendsAcrossRunsAndReadsTheTailAndOneEvent) {
    const test::TempDir dir("analytics");
    const auto file = dir / AnalyticsRecorder::kFileName;
    {
        AnalyticsRecorder recorder(file);
        recorder.Append("user_id", "id-1", "{}");
        recorder.Append("event", "app_open", "{}");
        recorder.Append("event", "screen_view", R"({"screen_name":"loading"})");
    }  // closing writes what is queued
    {
        AnalyticsRecorder recorder(file);  // the next launch adds to the same file
        recorder.Append("event", "screen_view", R"({"screen_name":"ingame"})");
        recorder.Flush();
        // At least one, not exactly one, as how records are grouped into batches is left open.
        EXPECT_GE(recorder.BatchesWritten(), 1u);
    }
    std::string error;
    // A limit of 0 means no limit, so the three records of the first run and the one of the second
    // all come back.
    auto all = AnalyticsRecorder::Read(file, 0, std::nullopt, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].kind, "user_id");
    EXPECT_EQ(all[3].details, R"({"screen_name":"ingame"})");
    // The limit picks the newest two of the four records, yet they are still returned in the order
    // they were written.
    auto tail = AnalyticsRecorder::Read(file, 2, std::nullopt, error);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].name, "screen_view");
    EXPECT_LT(tail[0].id, tail[1].id);  // oldest first
    auto screens = AnalyticsRecorder::Read(file, 0, std::string("screen_view"), error);
    EXPECT_EQ(screens.size(), 2u);
    // A file that does not exist counts as an empty log, not as an error.
    EXPECT_TRUE(AnalyticsRecorder::Read(dir / "none.sqlite", 0, std::nullopt, error).empty());
    EXPECT_TRUE(error.empty());
}

TEST(AnalyticsRecorder, AFileThatCannotBeWrittenDropsRecordsWithoutHanging) {
    const test::TempDir dir("analytics");
    { std::ofstream(dir / "blocker") << "a file where the folder should be"; }
    // The parent of this path is a regular file, so no folder or database can be made there.
    AnalyticsRecorder recorder(dir / "blocker" / AnalyticsRecorder::kFileName);
    recorder.Append("event", "x", "{}");
    recorder.Flush();
    // Getting here is the check: Flush must return even though nothing can be written.
    SUCCEED();
}

TEST(AnalyticsSettings, ProblemsNameTheField) {
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {R"({"status": "sometimes"})", "status"},
        {R"({"availableAfterSeconds": -1})", "availableAfterSeconds"},
        {R"({"deferralQueueLimit": 0})", "deferralQueueLimit"},
        {R"({"debugMode": 1})", "debugMode"},
        {R"({"colour": "red"})", "colour"},
        {"[1]", ""},
    };
    // A bad document gives no settings and exactly one problem. Its path is the name of the field,
    // or empty when the root is not an object.
    for (const Case& c : cases) {
        std::vector<SettingsProblem> problems;
        EXPECT_FALSE(ParseAnalyticsSettings(c.json, problems)) << c.json;
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_EQ(problems[0].path, c.path);
    }
    std::vector<SettingsProblem> problems;
    auto s = ParseAnalyticsSettings(R"({"status": "missing", "availableAfterSeconds": 2})", problems);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->status, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(s->availableAfterSeconds, 2.0);
}

}  // namespace
}  // namespace hv::analytics
