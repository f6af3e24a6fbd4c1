// Launch to first frame of the real game binary, headless, as a player's launch sees it: a fresh
// process each time, on a fresh data folder (a first launch: no preference file, no caches of its own)
// or on one an earlier launch left behind. Wall time, from the game's own start-up report (its clock
// starts when main begins); `process_ms` is the whole process, exec and exit included. Another build's
// binary (a before-and-after comparison) is measured with HAULVANE_STARTUP_BENCH_BINARY=PATH.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Launch {
    nlohmann::json report;
    double processMs = 0;
};

// One headless launch that stops after its first frame; the report line, or null when there was none.
Launch RunOnce(const fs::path& dataDir) {
    const char* other = std::getenv("HAULVANE_STARTUP_BENCH_BINARY");
    const std::string command = std::string("'") + (other ? other : HAULVANE_BINARY) +
                                "' --headless --frames 1 --data-dir '" + dataDir.string() +
                                "' --startup-report 2>/dev/null";
    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return launch;
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("total_ms")) launch.report = std::move(json);
    }
    const int status = pclose(out);
    launch.processMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) launch.report = nullptr;
    return launch;
}

fs::path FreshDataDir() {
    std::string pattern = (fs::temp_directory_path() / "haulvane-startup-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Arg 0: a first launch; arg 1: a later one (the data folder of one launch before).
void BM_LaunchToFirstFrame(benchmark::State& state) {
    const bool later = state.range(0) == 1;
    std::vector<double> totals, processes;
    std::map<std::string, std::vector<double>> phases;
    for (auto _ : state) {
        const fs::path dir = FreshDataDir();
        if (dir.empty()) {
            state.SkipWithError("no scratch data folder");
            return;
        }
        if (later) RunOnce(dir);
        const Launch launch = RunOnce(dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!launch.report.is_object()) {
            state.SkipWithError("the game printed no start-up report");
            return;
        }
        const double total = launch.report.value("total_ms", 0.0);
        state.SetIterationTime(total / 1000.0);
        totals.push_back(total);
        processes.push_back(launch.processMs);
        for (const auto& [key, value] : launch.report.items())
            if (key != "total_ms" && value.is_number()) phases[key].push_back(value.get<double>());
    }
    state.counters["median_total_ms"] = Median(totals);
    state.counters["median_process_ms"] = Median(processes);
    for (const auto& [key, values] : phases) state.counters["median_" + key] = Median(values);
}
BENCHMARK(BM_LaunchToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("later")
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
