// The autopilot finishes a delivery in traffic where it once stood for good: on map 1 with seed 2 the rig
// reached a T-junction over the centre line, the cars turning in stopped nose to nose with its cab, and it
// waited for them while they waited for it.
#include <gtest/gtest.h>

#include <string>

#include "../run_game_binary.h"
#include "support/temp_dir.h"

namespace {

TEST(AutopilotInTraffic, DeliversPastACarThatWaitsForTheRig) {
    const hv::test::TempDir data("delivery-in-traffic");
    const hv::test::RunResult run = hv::test::RunGame(
        "--headless --no-render --map 1 --seed 2 --autoplay deliveries=1 --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("deliveries 1 of 1"), std::string::npos) << run.out;
}

}  // namespace
