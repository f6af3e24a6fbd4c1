/*
 * Parses option text into a configuration and plays the review service from it. Both requests post
 * a job to the same worker, to run after the configured latency. A ticket job records a new id in
 * openTickets_, and a launch job must remove that id to succeed. The mutex guards the open ids,
 * the id counter and the launch count, and is released before a callback runs, so a callback may
 * call launchesShown().
 */
#include "engine/review/simulated_review_sdk.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace hv::review {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> ApplySimulatedReviewOptions(std::string_view text, SimulatedReviewConfig& config) {
    // Edits go to a copy, so one bad item leaves the caller's configuration untouched even when
    // earlier items were good.
    SimulatedReviewConfig out = config;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return "review option \"" + std::string(item) + "\" has no value";
        const std::string_view key = Trim(item.substr(0, eq));
        const std::string_view value = Trim(item.substr(eq + 1));
        if (key == "latency") {
            double seconds = -1.0;
            // The end check rejects trailing text such as "0.5s", and isfinite rejects "nan",
            // which would pass both range comparisons.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(seconds) ||
                seconds < 0.0 || seconds > 600.0)
                return "review latency \"" + std::string(value) +
                       "\" is not a number of seconds from 0 to 600";
            out.latencySeconds = seconds;
        } else if (key == "ticket" || key == "launch") {
            ReviewError error = ReviewError::None;
            if (!ParseReviewError(value, error))
                return "review " + std::string(key) + " answer \"" + std::string(value) +
                       "\" is not ok or one of the service's error names";
            (key == "ticket" ? out.ticketAnswer : out.launchAnswer) = error;
        } else {
            return "unknown review option \"" + std::string(key) + "\" (latency, ticket, launch)";
        }
    }
    config = out;
    return std::nullopt;
}

SimulatedReviewSdk::SimulatedReviewSdk(SimulatedReviewConfig config)
    : config_(config), worker_("review-sdk") {}

void SimulatedReviewSdk::RequestReviewTicket(TicketDone done) {
    worker_.Post(config_.latencySeconds, [this, done = std::move(done)] {
        ReviewTicket ticket;
        // On an error the ticket keeps id 0, which is not a valid one because numbering starts at
        // 1.
        if (config_.ticketAnswer == ReviewError::None) {
            std::lock_guard lock(mutex_);
            ticket.id = nextTicket_++;
            openTickets_.insert(ticket.id);
        }
        if (done) done(config_.ticketAnswer, ticket);
    });
}

void SimulatedReviewSdk::LaunchReview(ReviewTicket ticket, LaunchDone done) {
    worker_.Post(config_.latencySeconds, [this, ticket, done = std::move(done)] {
        ReviewError answer = config_.launchAnswer;
        {
            std::lock_guard lock(mutex_);
            // Erasing uses the ticket up even when the configured answer is an error. An unknown
            // or spent ticket overrides the configured answer.
            if (openTickets_.erase(ticket.id) == 0)
                answer = ReviewError::InvalidRequest;
            else if (answer == ReviewError::None)
                ++launchesShown_;
        }
        if (done) done(answer);
    });
}

int SimulatedReviewSdk::launchesShown() const {
    std::lock_guard lock(mutex_);
    return launchesShown_;
}

}  // namespace hv::review
