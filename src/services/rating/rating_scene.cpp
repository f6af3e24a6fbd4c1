/*
 * Puts both rating components on one new object named "Rating" and gives them the same rating
 * settings. The prompt also gets the simulated review SDK, the dispatcher and the analytics
 * callbacks. Screen and analytics may be null: the components are created all the same, and the
 * returned pointers are set either way.
 */
#include "services/rating/rating_scene.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/analytics/analytics_manager.h"
#include "services/rating/rating_manager.h"
#include "services/rating/rating_popup_manager.h"
#include "services/rating/rating_settings.h"

namespace hv::rating {

RatingObjects AddRating(World& world, GameObject* ratingScreen, MainThreadDispatcher* dispatcher,
                        services::AnalyticsManager* analytics, const RatingSettings& settings) {
    RatingObjects out;
    GameObject& root = world.CreateObject("Rating");
    RatingAnalytics sink;
    // With no analytics both functions stay empty, and the prompt checks for that before each
    // call. Otherwise they hold the bare pointer, so the analytics manager must live as long as
    // the prompt can report.
    if (analytics != nullptr) {
        sink.event = [analytics](std::string_view label, std::string_view value) {
            analytics->LogEvent("rating_popup", label, value);
        };
        sink.userProperty = [analytics](std::string_view name, std::string_view value) {
            analytics->SetUserProperty(name, value);
        };
    }
    // Asked only on Google Play builds; which store that is, store detection says when it is asked.
    std::unique_ptr<review::InAppReviewSdk> sdk =
        std::make_unique<review::SimulatedReviewSdk>(settings.review);
    log::Info(
        "Rating: simulated in-app review on this desktop build (answers after {:.2f} s; no store is "
        "contacted)",
        settings.review.latencySeconds);
    out.prompt = &root.AddComponent<RatingPopupManager>();
    out.prompt->Configure(settings.rating, std::move(sdk), dispatcher, sink);
    if (ratingScreen != nullptr)
        out.prompt->AttachScreen(*ratingScreen);
    else
        log::Warn("Rating: no rating screen in the interface; the stars cannot be shown");
    out.menuLinks = &root.AddComponent<RatingManager>();
    out.menuLinks->Configure(settings.rating);
    return out;
}

}  // namespace hv::rating
