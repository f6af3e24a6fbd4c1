// The tour and chaos runs in the real binary, as CI plays them: the whole game through the player's
// inputs and on-screen buttons. On failure the run's report is the message.
#include <gtest/gtest.h>

#include "../run_game_binary.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <tuple>

namespace {

using hv::test::RunGame;
using hv::test::RunResult;

TEST(AutoplayTour, FirstLaunchThroughTheMenusToADeliveryOnEachMap) {
    const hv::test::TempDir data("autoplay-tour");
    // Without traffic: the tour is about the screens and the way between the maps, and stays short
    // enough for the sanitizer build; chaos plays in traffic.
    const RunResult run =
        RunGame("--headless --no-render --no-traffic --autoplay tour --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The screens a new player passes, in the order met, and both deliveries.
    std::size_t at = 0;
    for (const char* step : {"tour: first launch", "screen Menu", "screen LevelSelect",
                             "reached driving on map 1", "delivered, paid", "paused", "reached the menu",
                             "reached driving on map 0", "delivered, paid", "every stage done"}) {
        const std::size_t found = run.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the earlier steps:\n" << run.out;
        at = found;
    }
}

class AutoplayChaos : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AutoplayChaos, BreaksNoInvariant) {
    const auto [map, seed] = GetParam();
    const hv::test::TempDir data("autoplay-chaos-map" + std::to_string(map) + "-seed" + std::to_string(seed));
    const std::string dataDir = "--data-dir " + data.path().string();
    // A player with savings, so a truck change can buy a truck.
    ASSERT_EQ(RunGame(dataDir + " prefs set Currency 100000").exitCode, 0);
    const RunResult run = RunGame("--headless --no-render --map " + std::to_string(map) +
                                  " --autoplay chaos=" + std::to_string(seed) + ",minutes=3 " + dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("0 invariant breaks"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(FiveSeedsOnBothMaps, AutoplayChaos,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(1, 6)),
                         [](const auto& info) {
                             return "Map" + std::to_string(std::get<0>(info.param)) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
