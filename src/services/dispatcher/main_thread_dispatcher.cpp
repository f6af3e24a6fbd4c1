#include "services/dispatcher/main_thread_dispatcher.h"

#include "engine/core/log.h"

namespace hv {

MainThreadDispatcher::~MainThreadDispatcher() {
    Unregister(this);
}

void MainThreadDispatcher::Awake() {
    RegisterFirst(this);
}

Routine MainThreadDispatcher::ActionWrapper(Action action) {
    if (action) action();
    co_await NextFrame{};
}

// A coroutine lambda's captures live in the lambda object, not in the coroutine frame: keep the factory
// alive in this routine's frame until the routine it made has finished.
Routine MainThreadDispatcher::RunFactory(RoutineFactory factory) {
    co_await factory();
}

void MainThreadDispatcher::Enqueue(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    executionQueue_.push_back(
        [this, action = std::move(action)]() mutable { StartRoutine(ActionWrapper(std::move(action))); });
}

void MainThreadDispatcher::EnqueueRoutine(RoutineFactory factory) {
    if (!factory) return;
    std::lock_guard lock(mutex_);
    executionQueue_.push_back([this, factory = std::move(factory)] { StartRoutine(RunFactory(factory)); });
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return executionQueue_.size();
}

void MainThreadDispatcher::Update() {
    std::lock_guard lock(mutex_);
    while (!executionQueue_.empty()) {
        Action task = std::move(executionQueue_.front());
        executionQueue_.pop_front();
        try {
            task();
        } catch (const std::exception& e) {
            // One failing SDK callback must not take the rest of the queue with it.
            log::Error("A queued main-thread task failed: {}", e.what());
        }
    }
}

}  // namespace hv
