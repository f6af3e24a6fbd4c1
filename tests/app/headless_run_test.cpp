// Runs the real binary the way a user or CI would.
#include <gtest/gtest.h>

#include "run_game_binary.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using hv::test::RunGame;
using hv::test::RunResult;

struct HeadlessRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("haulvane-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string DataDir(const std::string& name) const { return "--data-dir " + (dir / name).string(); }
};

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameHash) {
    std::ofstream(dir / "input.json") << R"({"events": [{"frame": 0, "axes": {"Vertical": 1}},
        {"frame": 30, "buttons": {"btn_select": true}}, {"frame": 31, "buttons": {"btn_select": false}}]})";
    const std::string common = "--headless --frames 90 --fixed-dt 0.0166667 --seed 7 --state-hash --input " +
                               (dir / "input.json").string();
    const RunResult a = RunGame(common + " " + DataDir("a"));
    const RunResult b = RunGame(common + " " + DataDir("b"));
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    ASSERT_NE(a.out.find("state-hash: "), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(HeadlessRun, BadInputScriptStopsWithAnError) {
    std::ofstream(dir / "broken.json") << "{\"events\": [{\"frame\": \"soon\"}]}";
    const RunResult r =
        RunGame("--headless --frames 5 --input " + (dir / "broken.json").string() + " " + DataDir("d"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 5 --bogus").exitCode, 2);
}

TEST_F(HeadlessRun, FirstLaunchStoresBothRecordsAndPrefsCanReadThem) {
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
    EXPECT_EQ(RunGame(DataDir("d") + " prefs get Greeting").exitCode, 1);
    EXPECT_EQ(RunGame(DataDir("d") + " prefs decode NotARecord").exitCode, 1);
}

TEST_F(HeadlessRun, AMapThatDoesNotExistIsACommandLineError) {
    EXPECT_EQ(RunGame("--headless --frames 3 --map 2 " + DataDir("d")).exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 3 --map 1 " + DataDir("d")).exitCode, 0);
}

}  // namespace
