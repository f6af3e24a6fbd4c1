/*
 * Formats render statistics as JSON and prints them on request.
 */
#include "app/render_stats_report.h"

#include <ostream>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace hv::app {

std::string RenderStatsJson(const RenderStats& s) {
    // Doubled braces are fmt's escape for literal ones; the arguments must keep the order of the
    // keys.
    return fmt::format(
        R"({{"draw_calls":{},"shadow_draw_calls":{},"ui_draw_calls":{},"triangles":{},"instances":{}}})",
        s.drawCalls, s.shadowDrawCalls, s.uiDrawCalls, s.triangles, s.instancesDrawn);
}

void PrintRenderStats(bool wanted, std::ostream& out) {
    if (!wanted) return;
    const RenderStats& s = RenderStats::Last();
    // Only a warning: the JSON line still follows.
    if (s.drawCalls == 0) log::Warn("--render-stats: no frame was drawn (is the renderer off?)");
    out << RenderStatsJson(s) << '\n';
    out.flush();
}

}  // namespace hv::app
