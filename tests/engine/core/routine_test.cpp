/*
 * Runs coroutines on a component and checks in which frame each one resumes. StartRoutine runs a
 * routine up to its first co_await, and later frames carry it on once its wait is over. Waits are
 * measured against frames of 0.1 s, with the time scale changed to tell game time from real time.
 * Stopping, deactivating, destroying and throwing must each end a routine without leaving it in
 * the World's count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace hv {
namespace {

struct Host : Component {};

struct RoutineFixture : ::testing::Test {
    World world;
    // Owned by the world, and no longer valid once a test has destroyed the component and run a
    // frame.
    Host* host = nullptr;
    std::vector<int> marks;
    void SetUp() override { host = &world.CreateObject("host").AddComponent<Host>(); }
    // Runs n frames of 0.1 s real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.1);
    }
};

TEST_F(RoutineFixture, FirstStepRunsAtStartThenOncePerFrame) {
    // A coroutine lambda reaches its captures through the lambda object, not through copies in the
    // coroutine. Keeping the lambda in a local variable keeps them valid while frames run; calling
    // a temporary one would leave them dangling after the first wait.
    auto routine = [this]() -> Routine {
        marks.push_back(1);
        co_await NextFrame{};
        marks.push_back(2);
        co_await NextFrame{};
        marks.push_back(3);
    };
    RoutineHandle h = host->StartRoutine(routine());
    EXPECT_EQ(marks, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(world.routines().IsRunning(h));
}

TEST_F(RoutineFixture, PauseStopsScaledWaitsOnly) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{0.35f};
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.35f};
        realDone = true;
    };
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    world.SetTimeScale(0.0f);
    // 1 s of real time, well past 0.35 s, while game time stands still.
    Frames(10);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    world.SetTimeScale(1.0f);
    Frames(3);
    EXPECT_FALSE(scaledDone) << "0.3 s of game time is not yet 0.35 s";
    Frames(1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineFixture, TimeScaleStretchesGameTimeWaits) {
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitForSeconds{1.0f};
        done = true;
    };
    world.SetTimeScale(0.5f);
    host->StartRoutine(r());
    // Each frame adds 0.1 * 0.5 = 0.05 s of game time: 0.95 s after 19 frames, 1 s after 20.
    Frames(19);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineFixture, ConditionChildAndEndOfFrame) {
    bool flag = false;
    auto child = [&]() -> Routine {
        marks.push_back(10);
        co_await NextFrame{};
        marks.push_back(11);
    };
    auto parent = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        marks.push_back(1);
        co_await child();
        marks.push_back(2);
        co_await EndOfFrame{};
        marks.push_back(3);
    };
    host->StartRoutine(parent());
    Frames(2);
    EXPECT_TRUE(marks.empty());
    flag = true;
    // The condition is met and the child's first step runs in the same frame, hence both 1 and 10.
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int>{1, 10}));
    Frames(1);  // child finishes; the parent, started earlier, sees it on the next pass
    // The parent resumes with 2, and its EndOfFrame wait ends within this same frame, so 3 follows
    // without another.
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int>{1, 10, 11, 2, 3}));
}

TEST_F(RoutineFixture, WaitForAnotherRoutine) {
    auto slow = [&]() -> Routine { co_await WaitForSeconds{0.25f}; };
    RoutineHandle h = host->StartRoutine(slow());
    bool after = false;
    auto waiter = [&]() -> Routine {
        co_await WaitForRoutine{h};
        after = true;
    };
    host->StartRoutine(waiter());
    // 0.2 s is short of 0.25 s. The slow routine ends in the third frame, and the fourth leaves
    // room for the waiter to notice on a later pass.
    Frames(2);
    EXPECT_FALSE(after);
    Frames(2);
    EXPECT_TRUE(after);
}

TEST_F(RoutineFixture, StopsWithItsComponentAndOnDeactivation) {
    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    host->StartRoutine(forever());
    Frames(2);
    // One tick from StartRoutine itself and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);
    host->gameObject().SetActive(true);
    host->StartRoutine(forever());
    world.Destroy(*host);
    Frames(2);
    // Only the immediate first step of the new routine was added: after Destroy it does not tick
    // again, not even in the frame that frees the component.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineFixture, RoutineThatStopsItselfAndOneThatThrows) {
    // Captured by reference, because the handle exists only once StartRoutine has returned. The
    // stopper waits a frame before using it; in its first step it would still be unset.
    RoutineHandle self;
    auto stopper = [&]() -> Routine {
        co_await NextFrame{};
        host->StopRoutine(self);
        marks.push_back(1);  // the current step still finishes
        co_await NextFrame{};
        marks.push_back(2);
    };
    auto thrower = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    self = host->StartRoutine(stopper());
    host->StartRoutine(thrower());
    // The exception must not escape from Frame, which would fail the test, and the throwing
    // routine must drop out of the count like the stopped one.
    Frames(3);
    EXPECT_EQ(marks, (std::vector<int>{1}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
}  // namespace hv
