// Runs the real binary the way a user or CI would.
#include <gtest/gtest.h>

#include "run_game_binary.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using hv::test::RunGame;
using hv::test::RunResult;

// Gives each test its own scratch folder. DataDir names a subfolder of it, so runs within a test
// share stored data by using the same name and stay apart by using different ones.
struct HeadlessRun : ::testing::Test {
    hv::test::TempDir dir{"run"};
    std::string DataDir(const std::string& name) const { return "--data-dir " + (dir / name).string(); }
};

// The hash is only a safety net if it moves with what it covers: a run that ignored its input or its seed
// would still repeat itself, so each row compares a second run against the same first one.
TEST_F(HeadlessRun, StateHashFollowsSeedAndInput) {
    // Holds Vertical at 1 from frame 0 and presses btn_select for one frame, 30 to 31, well inside
    // the 90 frames of the run.
    std::ofstream(dir / "input.json") << R"({"events": [{"frame": 0, "axes": {"Vertical": 1}},
        {"frame": 30, "buttons": {"btn_select": true}}, {"frame": 31, "buttons": {"btn_select": false}}]})";
    std::ofstream(dir / "idle.json") << R"({"events": []})";
    // Frame count and time step are fixed, so each run covers the same simulated time, 90 *
    // 0.0166667 = 1.5 seconds, and only seed, input and data folder vary.
    const auto run = [&](int seed, const std::string& input, const std::string& data) {
        const RunResult r =
            RunGame("--headless --frames 90 --fixed-dt 0.0166667 --state-hash --seed " +
                    std::to_string(seed) + " --input " + (dir / input).string() + " " + DataDir(data));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // Only the hash line: the rest of the output may name the data folder.
        const std::size_t at = r.out.find("state-hash: ");
        // Not an ASSERT, because those need a function that returns void. The next line therefore
        // handles a missing hash itself and returns the whole output.
        EXPECT_NE(at, std::string::npos) << r.out;
        return at == std::string::npos ? r.out : r.out.substr(at, r.out.find('\n', at) - at);
    };
    const std::string first = run(7, "input.json", "a");
    struct Row {
        const char* what;
        int seed;
        const char* input;
        bool sameHash;
    };
    for (const Row& row :
         {Row{"same seed and input", 7, "input.json", true}, Row{"different input", 7, "idle.json", false},
          Row{"different seed", 8, "input.json", false}}) {
        // The folder names come out as b-7input.json, b-7idle.json and b-8input.json, so no run
        // starts from data that another one stored.
        const std::string other =
            run(row.seed, row.input, std::string("b-") + std::to_string(row.seed) + row.input);
        EXPECT_EQ(first == other, row.sameHash) << row.what << "\n" << first << "\n" << other;
    }
}

TEST_F(HeadlessRun, BadInputScriptStopsWithAnError) {
    // The frame is a string where the script above has a number. A bad script and an unknown
    // option both end with exit code 2.
    std::ofstream(dir / "broken.json") << "{\"events\": [{\"frame\": \"soon\"}]}";
    const RunResult r =
        RunGame("--headless --frames 5 --input " + (dir / "broken.json").string() + " " + DataDir("d"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 5 --bogus").exitCode, 2);
}

TEST_F(HeadlessRun, FirstLaunchStoresBothRecordsAndPrefsCanReadThem) {
    // This run has to finish first: it writes the records that the prefs commands below read from
    // the same folder.
    ASSERT_EQ(RunGame("--headless --frames 30 " + DataDir("d")).exitCode, 0);
    const RunResult list = RunGame(DataDir("d") + " prefs list");
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_NE(list.out.find("SavedData_Settings\tstring\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("SavedData_Analytics\tstring\t"), std::string::npos) << list.out;
    const RunResult decoded = RunGame(DataDir("d") + " prefs decode SavedData_Settings");
    ASSERT_EQ(decoded.exitCode, 0);
    EXPECT_NE(decoded.out.find("\"ControlMethod\""), std::string::npos) << decoded.out;

    EXPECT_EQ(RunGame(DataDir("d") + " prefs set Greeting hello").exitCode, 0);
    EXPECT_EQ(RunGame(DataDir("d") + " prefs get Greeting").out, "hello\n");
    EXPECT_EQ(RunGame(DataDir("d") + " prefs delete Greeting").exitCode, 0);
    // A key or record that is not there gives exit code 1, as distinct from the 2 used for command
    // line errors.
    EXPECT_EQ(RunGame(DataDir("d") + " prefs get Greeting").exitCode, 1);
    EXPECT_EQ(RunGame(DataDir("d") + " prefs decode NotARecord").exitCode, 1);
}

TEST_F(HeadlessRun, AMapThatDoesNotExistIsACommandLineError) {
    // Maps are numbered from 0 and the shipped content has two, so 2 is the first number out of
    // range and 1 the last valid one.
    EXPECT_EQ(RunGame("--headless --frames 3 --map 2 " + DataDir("d")).exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 3 --map 1 " + DataDir("d")).exitCode, 0);
}

}  // namespace
