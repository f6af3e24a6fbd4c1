/*
 * Runs queued jobs on one thread in order of due time, against a clock that moves only when told
 * to. Post files a job under the lock and wakes Run, which takes out the earliest due job and runs
 * it unlocked. Advance then sleeps until nothing is running or due.
 */
#include "engine/ads/sim_worker.h"

#include <cassert>

namespace hv::adsdk {

SimWorker::SimWorker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

SimWorker::~SimWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SimWorker::Post(double delaySeconds, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        const double due = now_.load() + (delaySeconds > 0.0 ? delaySeconds : 0.0);
        // Delays count from the clock, not from the posting job's due time: after Advance(1.0), a
        // job due at 0.3 that posts 0.5 ahead lands at 1.5. The sequence number keeps jobs with
        // equal due times in posting order.
        jobs_.emplace(std::make_pair(due, nextSeq_++), std::move(job));
    }
    wake_.notify_all();
}

bool SimWorker::HasDueJobLocked() const {
    return !jobs_.empty() && jobs_.begin()->first.first <= now_.load();
}

void SimWorker::Advance(double now) {
    assert(!OnWorkerThread());
    std::unique_lock lock(mutex_);
    if (now > now_.load()) now_.store(now);
    wake_.notify_all();
    idle_.wait(lock, [this] { return stop_ || (!running_ && !HasDueJobLocked()); });
}

std::size_t SimWorker::PendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void SimWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || HasDueJobLocked(); });
        if (stop_) break;
        auto node = jobs_.extract(jobs_.begin());
        running_ = true;
        lock.unlock();
        node.mapped()();
        ++jobsRun_;
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace hv::adsdk
