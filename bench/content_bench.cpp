#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "core/content/content_cache.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "engine/core/log.h"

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

// What a launch with unchanged content does instead: hash the content files and read the cache
// (wall time: both read files).
void BM_LoadFromContentCache(benchmark::State& state) {
    hv::log::Init(spdlog::level::warn);  // a cache hit logs a line per read
    hv::content::ContentIssues issues;
    const auto content = hv::content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    const auto hash = hv::content::HashContentFiles(HAULVANE_CONTENT_DIR);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("haulvane-bench-content-" + std::to_string(::getpid()) + ".bin");
    if (!hash || !hv::content::WriteContentCache(file, 1, *hash, content)) {
        state.SkipWithError("content cache could not be written");
        return;
    }
    for (auto _ : state) {
        const auto key = hv::content::HashContentFiles(HAULVANE_CONTENT_DIR);
        const auto cached = hv::content::ReadContentCache(file, 1, key.value_or(0));
        if (!cached) {
            state.SkipWithError("content cache not read back");
            break;
        }
        benchmark::DoNotOptimize(cached->maps.size());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadFromContentCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
