#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace hv::adsdk {

// The thread a simulated SDK answers on. Jobs are due at a time on the simulated clock, which the frame
// loop moves forward (Advance); a job runs on the worker once its time has come, never on the caller's
// thread. Advance waits until every job due by the new time has run, so the frame an answer lands in
// depends only on the clock, and a seeded headless run repeats exactly.
class SimWorker {
public:
    explicit SimWorker(std::string name);
    ~SimWorker();
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    // Runs `job` on the worker `delaySeconds` after the current clock (0: at the next Advance, or at
    // once when posted by a running job). Safe from any thread.
    void Post(double delaySeconds, std::function<void()> job);

    // Moves the clock to `now` (earlier times are ignored) and returns once every job due by then has
    // run, including jobs those jobs posted. Must not be called from the worker itself, nor while
    // holding a lock a job takes.
    void Advance(double now);

    double Now() const { return now_.load(); }
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::size_t PendingCount() const;
    std::uint64_t JobsRun() const { return jobsRun_.load(); }

private:
    void Run();
    bool HasDueJobLocked() const;

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> jobs_;
    std::uint64_t nextSeq_ = 0;
    std::atomic<double> now_{0.0};
    std::atomic<std::uint64_t> jobsRun_{0};
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hv::adsdk
