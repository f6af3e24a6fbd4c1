/*
 * Checks how frame time turns into whole fixed steps, first on the accumulator alone and then
 * through a World. Steps are counted over many frames and compared with elapsed time divided by
 * step length. Overlong frames must be cut short and not caught up later.
 */
#include <gtest/gtest.h>

#include "engine/core/fixed_step.h"
#include "engine/core/world.h"

namespace hv {
namespace {

TEST(FixedStep, StepsPerFrameTable) {
    struct Case {
        double step, frame;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0 / 60, 1.0 / 60, 600, 600},  // matching rates never drift
        {1.0 / 80, 1.0 / 60, 60, 80},    // 4 steps every 3 frames
        {1.0 / 50, 1.0 / 144, 144, 50},  // high refresh: most frames run no step
        {0.02, 0.0, 10, 0},              // paused: no steps
    };
    for (const Case& c : cases) {
        // The limit of 8 is never reached in this table, where a frame needs 2 steps at most, so
        // no time is dropped.
        FixedStepAccumulator acc(c.step, 8);
        int total = 0;
        for (int i = 0; i < c.frames; ++i) total += acc.Advance(c.frame);
        // One step of slack, since rounding can leave the last step just short of due.
        EXPECT_NEAR(total, c.expectedSteps, 1) << "step " << c.step << " frame " << c.frame;
        EXPECT_GE(acc.Alpha(), 0.0);
        EXPECT_LT(acc.Alpha(), 1.0);
    }
}

TEST(FixedStep, LongFrameIsClampedAndTheBacklogDropped) {
    FixedStepAccumulator acc(0.01, 5);
    // 1 s would need 100 steps of 0.01 s; 5 run and the other 0.95 s is discarded.
    EXPECT_EQ(acc.Advance(1.0), 5);
    EXPECT_NEAR(acc.DroppedTime(), 0.95, 1e-9);
    EXPECT_EQ(acc.Advance(0.01), 1) << "no spiral: the next frame is back to normal";
}

TEST(FixedStep, WorldClampsStalledFramesAndScalesTime) {
    World world;
    world.SetFixedDeltaTime(0.02f);
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = world.CreateObject("c").AddComponent<Counter>();
    world.Frame(5.0);  // a stall: counts as maximumDeltaTime at most
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
    EXPECT_LE(counter.steps, world.fixedStep().MaxStepsPerFrame());
    counter.steps = 0;
    world.SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) world.Frame(0.02);
    // 100 frames of 0.02 s at half speed are 1 s of game time, or 50 steps. The stall ran at scale
    // 1, adding equally to both clocks, so it cancels out below.
    EXPECT_NEAR(counter.steps, 50, 1);
    EXPECT_NEAR(world.time().unscaledTime - world.time().time, 1.0, 0.01);  // 2 s real, 1 s of game time
}

}  // namespace
}  // namespace hv
