/*
 * Tests the queue that carries work from other threads to the main thread. Enqueue and
 * EnqueueRoutine only store work; world.Frame drains it in order on the calling thread, including
 * tasks added during the drain. The fixture runs one frame first so that the component has started
 * before a test queues anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv {
namespace {

struct DispatcherFixture : ::testing::Test {
    World world;
    MainThreadDispatcher* dispatcher = nullptr;
    void SetUp() override {
        dispatcher = &world.CreateObject("dispatcher").AddComponent<MainThreadDispatcher>();
        world.Frame(0.0);  // Start
    }
};

TEST_F(DispatcherFixture, FirstCreatedIsTheInstance) {
    EXPECT_EQ(MainThreadDispatcher::Instance(), dispatcher);
    auto& second = world.CreateObject("second").AddComponent<MainThreadDispatcher>();
    EXPECT_NE(MainThreadDispatcher::Instance(), &second);
}

TEST_F(DispatcherFixture, WorkerTasksRunInOrderNextFrameOnTheMainThread) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        dispatcher->Enqueue([&] { order.push_back(1), threads.push_back(std::this_thread::get_id()); });
        dispatcher->Enqueue([&] { order.push_back(2), threads.push_back(std::this_thread::get_id()); });
    });
    // Joined before the frame, so both tasks are surely queued and the empty list proves that
    // Enqueue ran neither.
    worker.join();
    EXPECT_TRUE(order.empty());
    world.Frame(0.016);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DispatcherFixture, TaskQueuedByATaskRunsInTheSamePass) {
    std::vector<int> order;
    dispatcher->Enqueue([&] {
        order.push_back(1);
        dispatcher->Enqueue([&] { order.push_back(2); });
    });
    dispatcher->Enqueue([&] { order.push_back(3); });
    world.Frame(0.016);
    // The inner task joins the end of the queue, behind 3 which was already waiting, and still
    // runs in this frame.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST_F(DispatcherFixture, RoutineStartsInTheDrainAndWaitsAcrossFrames) {
    std::vector<int> order;
    // The captures live in the lambda object, not in the coroutine's own frame. The lambda must
    // therefore stay alive until the routine ends, or order would dangle after the resume.
    dispatcher->EnqueueRoutine([&]() -> Routine {
        order.push_back(1);
        co_await NextFrame{};
        order.push_back(2);
    });
    world.Frame(0.016);
    EXPECT_EQ(order, (std::vector<int>{1}));
    world.Frame(0.016);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(DispatcherFixture, TaskQueuedDuringTimeScaleZeroStillRuns) {
    world.SetTimeScale(0.0f);
    bool ran = false;
    dispatcher->Enqueue([&] { ran = true; });
    world.Frame(0.016);
    EXPECT_TRUE(ran);
}

TEST_F(DispatcherFixture, ManyProducersLoseNothingAndKeepPerThreadOrder) {
    constexpr int kThreads = 8, kPerThread = 5000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            // t and i are copied because the task runs after the loop has moved on. The seen lists
            // need no lock, as they are written only by tasks that the main thread runs.
            for (int i = 0; i < kPerThread; ++i) dispatcher->Enqueue([&seen, t, i] { seen[t].push_back(i); });
            ++done;
        });
    }
    // Drain on the main thread while producers are still pushing.
    while (done.load() < kThreads) world.Frame(0.001);
    for (auto& p : producers) p.join();
    // A producer may push its last tasks after the final drain of the loop, so one more frame is
    // needed once all of them have ended.
    world.Frame(0.001);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(dispatcher->PendingCount(), 0u);
}

}  // namespace
}  // namespace hv
