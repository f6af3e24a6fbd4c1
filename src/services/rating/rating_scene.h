#pragma once

#include <filesystem>

namespace hv {
class GameObject;
class MainThreadDispatcher;
class World;
}  // namespace hv
namespace hv::services {
class AnalyticsManager;
}

namespace hv::rating {

class RatingManager;
class RatingPopupManager;
struct RatingSettings;

struct RatingObjects {
    RatingPopupManager* prompt = nullptr;
    RatingManager* menuLinks = nullptr;
};

// The rating prompt with its screen and the desktop's simulated review service, and the menu's store
// link buttons; analytics through the facade when there is one.
RatingObjects AddRating(World& world, GameObject* ratingScreen, MainThreadDispatcher* dispatcher,
                        services::AnalyticsManager* analytics, const RatingSettings& settings);

}  // namespace hv::rating
