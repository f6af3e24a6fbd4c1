// `--traffic-report` on the real game binary: a short run on each map, in town, with the goals the
// traffic is held to (no cars through each other, none stuck, the weighted mix in play).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_game_binary.h"

namespace hv::test {
namespace {

TEST(TrafficReport, ShortRunOnEachMapMeetsTheTrafficGoals) {
    struct Case {
        int map;
        const char* point;
    };
    for (const Case& c : {Case{0, "town-junction"}, Case{1, "downtown"}}) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        const RunResult run = RunGame("--headless --map " + std::to_string(c.map) +
                                      " --seed 3 --traffic-report 90 --truck-at " + c.point);
        ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 20);
        const nlohmann::json report = nlohmann::json::parse(LogTail(run.out, 1), nullptr, false);
        ASSERT_TRUE(report.is_object()) << run.out;
        for (const char* key : {"overlap_pairs", "stuck_cars", "near_truck_mean", "near_truck_min",
                                "pops_visible", "mix", "truck_pushes"})
            EXPECT_TRUE(report.contains(key)) << key;
        EXPECT_EQ(report.value("overlap_pairs", -1), 0);
        EXPECT_EQ(report.value("stuck_cars", -1), 0);
        EXPECT_EQ(report.value("truck_pushes", -1), 0);
        int cars = 0;
        for (const auto& [model, count] : report["mix"].items()) cars += count.get<int>();
        EXPECT_EQ(cars, report.value("cars", -1));
        // A sedan is one car in three or so, a bus one in fifty: never the most common car.
        EXPECT_GT(report["mix"].value("sedan", 0), report["mix"].value("bus", 0));
    }
}

TEST(TrafficReport, RefusesAMissingPointAndAMissingMap) {
    EXPECT_EQ(RunGame("--headless --map 0 --traffic-report 5 --truck-at nowhere").exitCode, 2);
    EXPECT_EQ(RunGame("--headless --traffic-report 5").exitCode, 2);
    EXPECT_NE(RunGame("--headless --map 0 --traffic-report -3").exitCode, 0);
}

// Without --data-dir a report plays in a folder of its own under the temporary folder and leaves nothing
// behind, so two reports at once never share saves.
TEST(TrafficReport, WithoutADataDirUsesAFreshFolderRemovedAtExit) {
    const TempDir tmp("report-tmp");
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    const RunResult run = RunGame("--headless --map 0 --seed 3 --traffic-report 2");
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(run.exitCode, 0) << LogTail(run.err, 20);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()))
        << std::filesystem::directory_iterator(tmp.path())->path();
}

}  // namespace
}  // namespace hv::test
