#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace hv::review {

// What the store's in-app review service can answer, by the service's own error names.
enum class ReviewError {
    None,
    ApiNotAvailable,
    PlayStoreNotFound,
    InvalidRequest,
    InternalError,
    NetworkError,
};

std::string_view ReviewErrorName(ReviewError error);
// The error of that name ("ok" and "none" are None); false for a name the service does not use.
bool ParseReviewError(std::string_view name, ReviewError& out);

// The service's permission to show one review flow; good for one launch.
struct ReviewTicket {
    std::uint64_t id = 0;
};

// The store's in-app review service. Both calls answer later on the service's own thread, so callers
// hand the answers to the main thread before touching game state.
class InAppReviewSdk {
public:
    using TicketDone = std::function<void(ReviewError, ReviewTicket)>;
    using LaunchDone = std::function<void(ReviewError)>;

    virtual ~InAppReviewSdk() = default;
    virtual void RequestReviewTicket(TicketDone done) = 0;
    virtual void LaunchReview(ReviewTicket ticket, LaunchDone done) = 0;
    // The game's real-time clock, so answers keep coming while the game clock stands still behind the
    // rating screen.
    virtual void AdvanceClock(double /*realSeconds*/) {}
};

}  // namespace hv::review
