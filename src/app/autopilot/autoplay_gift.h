#pragma once

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

struct AppOptions;

// For `--autoplay gift`: on the menu, presses the free-cash button, watches its rewarded advert to the
// end and reports the cash before and after. 0 when the gift was paid.
int RunGiftAutoplay(World& world, Platform& platform, const AppOptions& options);

}  // namespace hv::app
