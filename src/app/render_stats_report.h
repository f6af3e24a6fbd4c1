#pragma once

#include <iosfwd>
#include <string>

#include "engine/render/render_stats.h"

namespace hv::app {

// The last drawn frame's render statistics as one JSON line (--render-stats): draw calls (the shadow
// pass and the interface included), of which in the shadow pass and for the interface, triangles and
// the mesh instances that passed culling.
std::string RenderStatsJson(const RenderStats& stats);

// Prints RenderStatsJson(RenderStats::Last()) on `out` when the run asked for it; a run that drew
// nothing prints zeros and says so in the log.
void PrintRenderStats(bool wanted, std::ostream& out);

}  // namespace hv::app
