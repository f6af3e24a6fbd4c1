/*
 * Drives the simulated review service by moving its clock by hand, so no test waits for real time.
 * A ticket is requested, then launched twice, and each answer arrives through a callback on the
 * service's thread. The second test covers the option text that sets the latency and the answers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/review/simulated_review_sdk.h"

namespace hv::review {
namespace {

// Answers come on the service's thread once the real-time clock passes the latency, and a ticket is
// good for one launch only.
TEST(SimulatedReviewSdk, AnswersAfterTheLatencyOnItsOwnThreadAndATicketServesOnce) {
    SimulatedReviewSdk sdk({0.5});
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because the callback writes them on another thread. The count is raised last, after
    // the ticket and error are stored.
    std::atomic<int> answers = 0;
    std::atomic<bool> offThread = true;
    ReviewTicket ticket;
    ReviewError ticketError = ReviewError::InternalError;
    sdk.RequestReviewTicket([&](ReviewError e, ReviewTicket t) {
        offThread = offThread && std::this_thread::get_id() != caller;
        ticketError = e;
        ticket = t;
        ++answers;
    });
    sdk.AdvanceClock(0.4);
    EXPECT_EQ(answers, 0);
    // The count is read straight after this call, so AdvanceClock must not return before the due
    // answers have been delivered.
    sdk.AdvanceClock(0.5);
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(ticketError, ReviewError::None);
    EXPECT_NE(ticket.id, 0u);

    // Each starts as the opposite of what is expected, so a callback that never ran fails the
    // test.
    ReviewError first = ReviewError::InternalError, second = ReviewError::None;
    sdk.LaunchReview(ticket, [&](ReviewError e) { first = e; });
    sdk.LaunchReview(ticket, [&](ReviewError e) { second = e; });
    sdk.AdvanceClock(1.0);
    EXPECT_EQ(first, ReviewError::None);
    EXPECT_EQ(second, ReviewError::InvalidRequest);
    EXPECT_EQ(sdk.launchesShown(), 1);
    EXPECT_TRUE(offThread);
}

TEST(SimulatedReviewSdk, OptionsNameTheServicesErrorsOrRefuseWithAReason) {
    SimulatedReviewConfig config;
    // The result tests true when the text is refused.
    EXPECT_FALSE(ApplySimulatedReviewOptions("latency=0, ticket=play-store-not-found, launch=ok", config));
    EXPECT_DOUBLE_EQ(config.latencySeconds, 0.0);
    EXPECT_EQ(config.ticketAnswer, ReviewError::PlayStoreNotFound);
    EXPECT_EQ(config.launchAnswer, ReviewError::None);
    for (const char* bad :
         {"latency=-1", "latency=abc", "latency=1e9", "ticket=maybe", "colour=red", "latency"}) {
        SimulatedReviewConfig kept;
        kept.latencySeconds = 2.0;
        EXPECT_TRUE(ApplySimulatedReviewOptions(bad, kept)) << bad;
        EXPECT_DOUBLE_EQ(kept.latencySeconds, 2.0) << bad;  // nothing of a refused text applies
    }
    EXPECT_EQ(ReviewErrorName(ReviewError::NetworkError), "NETWORK_ERROR");
}

}  // namespace
}  // namespace hv::review
