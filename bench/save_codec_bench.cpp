#include <benchmark/benchmark.h>

#include "core/save/save_codec.h"
#include "core/save/utf16.h"

namespace {

hv::core::SaveCodec Codec() {
    return hv::core::SaveCodec({hv::core::Utf8ToUtf16("Wq§%hZ_e3&Rt9x"), 500});
}

// Both records are written whenever the player picks a control method; this keeps that cheap.
void BM_EncodeAnalyticsRecord(benchmark::State& state) {
    const auto codec = Codec();
    hv::core::AnalyticsStore record;
    record.totalLaunches = 42;
    for (auto _ : state) benchmark::DoNotOptimize(codec.Encode(record));
}
BENCHMARK(BM_EncodeAnalyticsRecord);

void BM_DecodeAnalyticsRecord(benchmark::State& state) {
    const auto codec = Codec();
    const std::string stored = codec.Encode(hv::core::AnalyticsStore{});
    for (auto _ : state) benchmark::DoNotOptimize(codec.DecodeAnalytics(stored, {}));
}
BENCHMARK(BM_DecodeAnalyticsRecord);

}  // namespace
