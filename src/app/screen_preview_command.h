#pragma once

#include "app/app_options.h"

namespace hv::app {

// `haulvane --screen NAME --screenshot FILE`: one interface screen as the game shows it, written as PNG.
// Returns 0, 1 when the screenshot could not be written, 2 for an unknown screen.
int RunScreenPreview(const AppOptions& options);

}  // namespace hv::app
