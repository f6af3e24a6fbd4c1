#include "app/app_main.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::app {
int AppMain(int, char**) {
    log::Init();
    World world;
    world.Frame(1.0 / 60.0);
    return 0;
}
}  // namespace hv::app
