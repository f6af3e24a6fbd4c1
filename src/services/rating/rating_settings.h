#pragma once

#include <filesystem>
#include <string_view>

#include "engine/review/simulated_review_sdk.h"
#include "services/rating/rating_popup_manager.h"

namespace hv::rating {

struct RatingSettings {
    RatingConfig rating;
    review::SimulatedReviewConfig review;
};

// content/settings/rating.json: the app's names and pages, a store for the links in place of the one store
// detection found ("store", for trying another store's links), and how
// the desktop's simulated review service answers. A missing file keeps the defaults; an unreadable one,
// an unknown field or a bad value is logged naming the field, and the defaults stay for what is wrong.
RatingSettings ParseRatingSettings(std::string_view json, std::string_view fileName);
RatingSettings LoadRatingSettings(const std::filesystem::path& contentDir);

// "GooglePlay", "AmazonAppStore", "GalaxyStore", "Uptodown", "OtherPortal", "Apple", "Unknown".
bool ParseRatingStore(std::string_view name, RatingStore& out);

}  // namespace hv::rating
