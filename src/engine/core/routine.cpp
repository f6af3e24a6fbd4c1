/*
 * Drives coroutines step by step across frames. An awaiter's await_suspend writes what the routine
 * waits for into its promise; the two passes, ResumeFrame and ResumeEndOfFrame, ask Ready whether
 * that wait is over and let Resume run the next step. Steps may start or stop routines, so entries
 * are only appended or marked dead while one runs, and Compact erases the dead ones when
 * passDepth_ is back at 0. That keeps indexes valid during a pass and ids in ascending order.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/frame_time.h"
#include "engine/core/log.h"

namespace hv {

void Routine::promise_type::unhandled_exception() {
    // Rethrown only to read its message. Because nothing escapes, the coroutine goes on to its
    // final suspend point, Resume sees it as done, and the other routines still get their turn.
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("A routine stopped with an error: {}", e.what());
    } catch (...) {
        log::Error("A routine stopped with an unknown error");
    }
}

bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    // The child gets its own entry under the parent's owner, so StopOwner ends both, while Stop on
    // the parent leaves the child running.
    RoutineHandle child = scheduler->Start(std::move(*this), parent.promise().owner);
    if (!scheduler->IsRunning(child)) return false;  // finished in its first step: carry on at once
    parent.promise().wait = RoutineWait::Routine;
    parent.promise().waitFor = child.id;
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::ScaledSeconds;
    // At game time 10.0 a wait of 0.5 ends in the first frame pass where time is at least 10.5. A
    // wait of 0 still lasts until the next frame, because of the frame check in Ready.
    p.until = p.scheduler->time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::RealSeconds;
    p.until = p.scheduler->time().unscaledTime + seconds;
}

bool WaitForRoutine::await_ready() const noexcept {
    return !routine;
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const noexcept {
    // A routine that has already ended returns false here, which resumes the caller at once.
    if (!h.promise().scheduler->IsRunning(routine)) return false;
    h.promise().wait = RoutineWait::Routine;
    h.promise().waitFor = routine.id;
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry.handle) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine) return {};
    Routine::Handle handle = routine.Release();
    // Both must be set before the first step, since the awaiters reach the scheduler and owner
    // through the promise.
    handle.promise().scheduler = this;
    handle.promise().owner = owner;
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, handle, owner, true, false, time_.frameCount, false});
    Resume(entries_.size() - 1, false);
    return {id};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) {
    // The binary search relies on ascending ids: new entries go at the end and Compact keeps their
    // order. Id 0 is never issued, so an empty handle finds nothing.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t key) { return e.id < key; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->FindEntry(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = FindEntry(handle.id);
    return entry != nullptr && entry->alive;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void RoutineScheduler::Kill(Entry& entry) {
    if (!entry.alive) return;
    entry.alive = false;
    dirty_ = true;
    // A routine that stops itself is destroyed once its current step has returned.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = FindEntry(handle.id)) Kill(*entry);
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopOwner(const void* owner) {
    for (auto& entry : entries_)
        if (entry.owner == owner) Kill(entry);
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& entry : entries_) Kill(entry);
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& entry, bool endOfFramePass) const {
    const auto& p = entry.handle.promise();
    if (p.wait == RoutineWait::EndOfFrame) {
        // A routine that began this wait earlier in frame 7 resumes at the end of frame 7; one
        // that began it in that frame's end pass waits for frame 8.
        return endOfFramePass && (entry.suspendedFrame < time_.frameCount || !entry.suspendedAtEndOfFrame);
    }
    // At most one frame-pass step per frame: a routine suspended in frame 7 is not ready before
    // frame 8.
    if (endOfFramePass || entry.suspendedFrame >= time_.frameCount) return false;
    switch (p.wait) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::ScaledSeconds:
            return time_.time >= p.until;
        case RoutineWait::RealSeconds:
            return time_.unscaledTime >= p.until;
        case RoutineWait::Condition:
            return !p.condition || p.condition();
        case RoutineWait::Routine:
            // An awaited child started from its parent sits later in the list, so if it finishes
            // in this pass the parent resumes in the next frame.
            return !IsRunning({p.waitFor});
        case RoutineWait::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::Resume(std::size_t index, bool endOfFramePass) {
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    // Keeps a Stop made inside the step from compacting the list, which could shift the entry away
    // from index.
    ++passDepth_;
    handle.resume();
    --passDepth_;
    // The vector may have grown while the step ran; look the entry up again.
    Entry& entry = entries_[index];
    entry.running = false;
    entry.suspendedFrame = time_.frameCount;
    entry.suspendedAtEndOfFrame = endOfFramePass;
    if (handle.done() || !entry.alive) {
        entry.alive = false;
        handle.destroy();
        entry.handle = nullptr;
        dirty_ = true;
    }
}

void RoutineScheduler::ResumeFrame() {
    ++passDepth_;
    // Routines started during the pass land beyond count; they have already run their first step.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].alive && !entries_[i].running && Ready(entries_[i], false)) Resume(i, false);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].alive && !entries_[i].running && Ready(entries_[i], true)) Resume(i, true);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive && !e.running; });
    dirty_ = false;
}

}  // namespace hv
