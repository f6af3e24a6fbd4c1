#pragma once

#include "app/app_options.h"

namespace hv {
class World;
}
namespace hv::core {
class ScreenManager;
}
namespace hv::services {
class AnalyticsManager;
}
namespace hv::houseads {
class HouseAdManager;
}

namespace hv::app {

// The house ads over the real HTTPS client, with views on the interface's house-ad spots; their errors
// go to analytics and their links to the one link opener.
houseads::HouseAdManager* AddHouseAdsToScene(World& world, core::ScreenManager& screens,
                                             const AppOptions& options,
                                             services::AnalyticsManager& analytics);

}  // namespace hv::app
