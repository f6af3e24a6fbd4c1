#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {

// The one queue through which SDK threads hand work to the main thread. Tasks run during the next
// per-frame update, in the order they were queued. Enqueueing is safe from any thread; the drain holds
// the lock while tasks run, so a task queued from a worker during a drain waits for the next frame,
// while a task queued by a running task (same thread, the lock is re-entrant) runs in the same pass.
class MainThreadDispatcher : public Component, public StaticInstance<MainThreadDispatcher> {
public:
    using Action = std::function<void()>;
    using RoutineFactory = std::function<Routine()>;

    ~MainThreadDispatcher() override;

    void Awake() override;
    void Update() override;

    // Queue a plain task. It runs inside the per-frame update that starts its wrapper routine.
    void Enqueue(Action action);
    // Queue the start of a routine; its first step runs inside that frame's drain. The factory is
    // called on the main thread, so the routine's frame is created there.
    void EnqueueRoutine(RoutineFactory factory);

    std::size_t PendingCount() const;

    // Runs the action in its first step, then waits one frame and ends.
    static Routine ActionWrapper(Action action);

private:
    static Routine RunFactory(RoutineFactory factory);

    mutable std::recursive_mutex mutex_;
    std::deque<Action> executionQueue_;
};

}  // namespace hv
