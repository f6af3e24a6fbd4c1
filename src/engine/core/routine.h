#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hv {

class RoutineScheduler;
struct FrameTime;

// Identifies a started routine; stays valid (and reports "not running") after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait {
    NextFrame,
    EndOfFrame,
    ScaledSeconds,  // game time: stops while the time scale is 0
    RealSeconds,    // real time: runs on during a pause
    Condition,
    Routine,
};

// A task that runs in steps across frames, written as a C++20 coroutine:
//
//   Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// Starting a routine runs its first step at once. It then waits for the next frame, the end of the
// frame, seconds of game time, seconds of real time, a condition, or another routine.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        const void* owner = nullptr;
        RoutineWait wait = RoutineWait::NextFrame;
        double until = 0.0;
        std::function<bool()> condition;
        std::uint64_t waitFor = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

    // `co_await Child()` starts the child on the same owner and waits until it has finished.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Condition;
        h.promise().condition = [c = std::move(condition)] { return !c(); };
    }
    void await_resume() const noexcept {}
};

// Waits for a routine started elsewhere.
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
    RoutineScheduler* scheduler = nullptr;
};

// Runs routines in the order they were started. Owned by the world; components reach it through
// StartRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. An empty routine yields an empty handle.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopOwner(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes every routine whose wait (other than end of frame) is over. Called after Update.
    void ResumeFrame();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    const FrameTime& time() const { return time_; }

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        const void* owner;
        bool alive;
        bool running;
        std::uint64_t suspendedFrame;
        bool suspendedAtEndOfFrame;
    };

    bool Ready(const Entry& entry, bool endOfFramePass) const;
    void Resume(std::size_t index, bool endOfFramePass);
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;
    void Kill(Entry& entry);
    void Compact();

    const FrameTime& time_;
    std::vector<Entry> entries_;  // in start order, so ids are ascending
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace hv
