#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/ads/sim_worker.h"
#include "engine/review/in_app_review_sdk.h"

namespace hv::review {

// How the desktop's stand-in for the store's review service answers.
struct SimulatedReviewConfig {
    double latencySeconds = 0.5;                   // real seconds before each answer
    ReviewError ticketAnswer = ReviewError::None;  // what a ticket request ends with
    ReviewError launchAnswer = ReviewError::None;  // what a launch ends with
};

// "latency=0.5,ticket=ok,launch=network-error"; the reason when a key or value is not understood.
std::optional<std::string> ApplySimulatedReviewOptions(std::string_view text, SimulatedReviewConfig& config);

// Answers on its own thread after the configured latency of real time. Nothing leaves the machine: a
// launch that succeeds only says so (the desktop has no store sheet to show). A launch with a ticket it
// never handed out, or one already used, fails as the service does, with INVALID_REQUEST.
class SimulatedReviewSdk : public InAppReviewSdk {
public:
    explicit SimulatedReviewSdk(SimulatedReviewConfig config = {});

    void RequestReviewTicket(TicketDone done) override;
    void LaunchReview(ReviewTicket ticket, LaunchDone done) override;
    void AdvanceClock(double realSeconds) override { worker_.Advance(realSeconds); }

    const SimulatedReviewConfig& config() const { return config_; }
    int launchesShown() const;

private:
    SimulatedReviewConfig config_;
    mutable std::mutex mutex_;
    std::set<std::uint64_t> openTickets_;
    std::uint64_t nextTicket_ = 1;
    int launchesShown_ = 0;
    adsdk::SimWorker worker_;  // last: its thread stops before the state its jobs touch goes
};

}  // namespace hv::review
