// The out-of-fuel screen's refuel wait: dots behind the word, the meter on real time, the button's
// readiness, and a fresh wait every showing.
#include <gtest/gtest.h>

#include "ads/refuel_panel.h"

namespace {

using hv::ads::RefuelWait;

TEST(RefuelWait, DotsCycleOnePerFrameOnceMoreThanAFifthOfASecondHasGathered) {
    RefuelWait wait;
    wait.Show();
    EXPECT_EQ(wait.Label(), "Refueling   ");
    wait.Tick(0.2f);  // not more than 0.2 s yet
    EXPECT_EQ(wait.Label(), "Refueling   ");
    const char* expected[] = {"Refueling.  ", "Refueling.. ", "Refueling...", "Refueling   ", "Refueling.  "};
    for (const char* label : expected) {
        wait.Tick(0.21f);
        EXPECT_EQ(wait.Label(), label);
    }
}

TEST(RefuelWait, MeterFillsOverFiveSecondsAndOnlyThenIsTheButtonLive) {
    RefuelWait wait;
    wait.Show();
    for (int frame = 0; frame < 150; ++frame) wait.Tick(1.0f / 60.0f);  // 2.5 s
    EXPECT_NEAR(wait.MeterFill(), 0.5f, 1e-3f);
    for (int frame = 0; frame < 144; ++frame) wait.Tick(1.0f / 60.0f);  // 4.9 s
    EXPECT_FALSE(wait.ready());
    EXPECT_NE(wait.Label(), "Continue >");
    for (int frame = 0; frame < 7; ++frame) wait.Tick(1.0f / 60.0f);
    EXPECT_TRUE(wait.ready());
    EXPECT_EQ(wait.Label(), "Continue >");
    EXPECT_GE(wait.MeterFill(), 1.0f);
    // Running dry again starts the whole wait over.
    wait.Show();
    EXPECT_FALSE(wait.ready());
    EXPECT_EQ(wait.Label(), "Refueling   ");
    EXPECT_FLOAT_EQ(wait.MeterFill(), 0.0f);
}

}  // namespace
