#include "app/platform_factory.h"

#include "engine/core/world.h"
#include "engine/headless/headless_platform.h"

namespace hv::app {

PlatformBundle::~PlatformBundle() {
    while (!systems.empty()) systems.pop_back();  // newest first
    platform.reset();
}

PlatformBundle CreatePlatform(const AppOptions& options, World& /*world*/) {
    PlatformBundle bundle;
    bundle.platform = std::make_unique<HeadlessPlatform>(options.fixedDt);
    return bundle;
}

}  // namespace hv::app
