#include "app/world/map_scenery.h"

namespace hv::app {

void MapScenery::Awake() {
    // Taken out first, so a build that switches the map off and on again cannot start a second one.
    std::function<void()> build = std::move(build_);
    build_ = nullptr;
    if (build) build();
}

}  // namespace hv::app
