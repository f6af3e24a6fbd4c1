// The long traffic report: ten minutes of the assembled game on each map with the autopilot
// delivering, reported as the traffic report's figures (the short run per map is a test).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/traffic_report.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace {

void BM_TrafficReport(benchmark::State& state) {
    hv::log::Init(spdlog::level::warn);
    hv::Application::contentPath = HAULVANE_CONTENT_DIR;
    hv::app::AppOptions options;
    options.headless = true;
    options.noRender = true;
    options.map = static_cast<int>(state.range(0));
    options.seed = 3;
    options.autoplayMode = hv::app::AutoplayMode::Deliveries;
    options.autoplayDeliveries = 3;
    options.dataDir = std::filesystem::temp_directory_path() / "haulvane-traffic-report-bench";
    nlohmann::json report;
    for (auto _ : state) {
        std::ostringstream out;
        hv::app::RunTrafficReport(options, "", 600.0, out);
        report = nlohmann::json::parse(out.str(), nullptr, false);
    }
    if (!report.is_object()) {
        state.SkipWithError("the traffic report printed no JSON");
        return;
    }
    for (const char* key :
         {"overlap_pairs", "stuck_cars", "near_truck_mean", "near_truck_min", "pops_visible", "truck_pushes"})
        state.counters[key] = report.value(key, -1.0);
}
BENCHMARK(BM_TrafficReport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
