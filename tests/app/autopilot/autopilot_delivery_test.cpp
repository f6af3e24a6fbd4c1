// The autopilot plays whole deliveries in the real binary, and what it says it earned is what the
// preference store holds afterwards.
#include <gtest/gtest.h>

#include "../run_game_binary.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>

namespace {

using hv::test::RunGame;
using hv::test::RunResult;

class AutopilotDelivery : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotDelivery, PaysWhatTheResultScreenShowed) {
    const int map = GetParam();
    const hv::test::TempDir data("delivery-map" + std::to_string(map));
    const std::string dataDir = "--data-dir " + data.path().string();

    const RunResult run = RunGame("--headless --no-render --no-traffic --autoplay deliveries=1 --map " +
                                  std::to_string(map) + " " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::smatch m;
    const std::regex summary(R"(deliveries 1 of 1, paid (\d+), cash before (\d+), cash after (\d+))");
    ASSERT_TRUE(std::regex_search(run.out, m, summary)) << run.out;
    const int paid = std::stoi(m[1]), before = std::stoi(m[2]), after = std::stoi(m[3]);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(after, before + paid);

    const RunResult stored = RunGame(dataDir + " prefs get Currency");
    ASSERT_EQ(stored.exitCode, 0) << stored.out;
    EXPECT_EQ(std::stoi(stored.out), before + paid) << stored.out;
}

INSTANTIATE_TEST_SUITE_P(BothMaps, AutopilotDelivery, ::testing::Values(0, 1),
                         [](const auto& info) { return "Map" + std::to_string(info.param); });

// A touch player: the autopilot drives the whole delivery with fingers on the on-screen controls of each
// method (tilt from simulated accelerometer readings), chosen on the control-select screens; the wheel
// also left-handed, where it sits on the right half of the screen with the link button.
class TouchDelivery : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(TouchDelivery, DeliversThroughTheOnScreenControls) {
    const std::string controls = GetParam().first;
    const bool leftHanded = GetParam().second;
    const hv::test::TempDir data("touch-delivery-" + controls);
    const RunResult run =
        RunGame("--headless --no-render --no-traffic --map 0 --autoplay deliveries=1,controls=" + controls +
                (leftHanded ? ",left-handed" : "") + " --data-dir " + data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("driving with the on-screen " + controls + " controls, " +
                           (leftHanded ? "left" : "right") + "-handed"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("deliveries 1 of 1"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EachMethod, TouchDelivery,
                         ::testing::Values(std::pair{"buttons", false}, std::pair{"wheel", false},
                                           std::pair{"tilt", false}, std::pair{"wheel", true}),
                         [](const auto& info) {
                             return std::string(info.param.first) + (info.param.second ? "LeftHanded" : "");
                         });

}  // namespace
