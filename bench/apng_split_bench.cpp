// Splitting an animated PNG into the frames the house-ad picture cache keeps: one composed frame per
// call (the game spreads the calls over frames, so one call must stay well inside a frame) and the PNG
// written for it. bench/apng_split_vs_apngdis.sh makes the 30-frame 512x512 file
// (HAULVANE_APNG_BENCH_FILE) and compares the whole split with Debian's apngdis.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_text.h"
#include "engine/render/apng.h"

namespace {

std::vector<std::uint8_t> BenchFile() {
    const char* env = std::getenv("HAULVANE_APNG_BENCH_FILE");
    const std::string path = env ? env
                                 : HAULVANE_CONTENT_DIR
                                 "/../tools/houseads/sample_catalogue/uploads/adverts/1b_animated.png";
    const std::optional<std::string> text = hv::ReadFileText(path);
    return text ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>{};
}

// The benchmark file opened, or the run marked as skipped with the reason.
std::optional<hv::ApngSplitter> OpenOrSkip(const std::vector<std::uint8_t>& bytes, benchmark::State& state) {
    std::string error;
    auto splitter = hv::ApngSplitter::Open(bytes, &error);
    if (!splitter) state.SkipWithError(("no animated PNG to split: " + error).c_str());
    return splitter;
}

void BM_ApngComposeOneFrame(benchmark::State& state) {
    const auto bytes = BenchFile();
    auto splitter = OpenOrSkip(bytes, state);
    if (!splitter) return;
    std::string error;
    for (auto _ : state) {
        if (splitter->Done()) {
            state.PauseTiming();
            splitter = hv::ApngSplitter::Open(bytes, &error);
            state.ResumeTiming();
        }
        auto frame = splitter->NextFrame(&error);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["canvas_px"] = static_cast<double>(splitter->Width() * splitter->Height());
}
BENCHMARK(BM_ApngComposeOneFrame)->Unit(benchmark::kMillisecond);

void BM_ApngWriteOneFramePng(benchmark::State& state) {
    const auto bytes = BenchFile();
    auto splitter = OpenOrSkip(bytes, state);
    if (!splitter) return;
    std::string error;
    const auto frame = splitter->NextFrame(&error);
    for (auto _ : state) {
        auto png = hv::EncodePng(frame->image, hv::PngPacking::Fast);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_ApngWriteOneFramePng)->Unit(benchmark::kMillisecond);

void BM_ApngSplitWholeFile(benchmark::State& state) {
    const auto bytes = BenchFile();
    for (auto _ : state) {
        std::string error;
        auto frames = hv::SplitApng(bytes, &error);
        if (!frames) {
            state.SkipWithError(("split failed: " + error).c_str());
            return;
        }
        for (const auto& f : *frames) benchmark::DoNotOptimize(hv::EncodePng(f.image, hv::PngPacking::Fast));
        state.counters["frames"] = static_cast<double>(frames->size());
    }
}
BENCHMARK(BM_ApngSplitWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
