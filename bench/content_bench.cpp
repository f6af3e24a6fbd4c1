#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/content/content_loader.h"
#include "core/content/content_validator.h"

namespace {

// Reading and parsing one map file into its definitions (lanes measured, directions read).
void BM_LoadMap(benchmark::State& state) {
    const std::string file = "maps/map" + std::to_string(state.range(0)) + ".json";
    const std::filesystem::path path = std::filesystem::path(HAULVANE_CONTENT_DIR) / file;
    std::size_t lanes = 0;
    for (auto _ : state) {
        hv::content::ContentIssues issues;
        auto root = hv::content::ReadContentFile(path, file, issues);
        if (!root) {
            state.SkipWithError("content file missing");
            return;
        }
        const hv::content::MapDef map = hv::content::LoadMap(*root, file, issues);
        lanes = 0;
        for (const auto& r : map.roads) lanes += r.lanes.size();
        benchmark::DoNotOptimize(lanes);
    }
    state.counters["lanes"] = static_cast<double>(lanes);
}
BENCHMARK(BM_LoadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Everything the content check does: all files loaded and every map validated.
void BM_LoadAndValidateAll(benchmark::State& state) {
    for (auto _ : state) {
        hv::content::ContentIssues issues;
        const auto content = hv::content::LoadContent(HAULVANE_CONTENT_DIR, issues);
        hv::content::ValidateContent(content, issues);
        benchmark::DoNotOptimize(issues.size());
    }
}
BENCHMARK(BM_LoadAndValidateAll)->Unit(benchmark::kMillisecond);

}  // namespace
