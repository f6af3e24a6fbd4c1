// Cost of preference writes followed by Save(), as a frame sees it: Save hands the changes to the
// store's writer thread, which commits them (one SQLite transaction with an fsync of the WAL) while the
// game goes on. The flush benchmark waits for the disk as well, as quitting and losing focus do.
// Both are wall time: the disk's time is what matters.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_preference_store.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "haulvane-prefs-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteKeys(hv::PreferenceStore& store, const std::vector<std::string>& names, int round) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k % 2 == 0) {
            store.SetInt(names[k], round + static_cast<int>(k));
        } else {
            store.SetString(names[k], "value " + std::to_string(round));
        }
    }
}

enum class Timed { WritesAndSave, SaveOnly, WritesSaveAndFlush };

// range(0): keys changed before each Save.
void RunWriteAndSave(benchmark::State& state, Timed timed) {
    const bool flush = timed == Timed::WritesSaveAndFlush;
    BenchDir dir;
    hv::SqlitePreferenceStore store(dir.path());
    if (!store.IsPersistent()) {
        state.SkipWithError("temp directory not usable");
        return;
    }
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) names.push_back("progress.key" + std::to_string(k));
    int round = 0;
    for (auto _ : state) {
        if (timed == Timed::SaveOnly) state.PauseTiming();
        WriteKeys(store, names, ++round);
        if (timed == Timed::SaveOnly) state.ResumeTiming();
        if (!(flush ? store.Flush() : store.Save())) {
            state.SkipWithError("Save failed");
            return;
        }
    }
    // After the timed loop: the saves handed over must still all reach the disk.
    if (!store.Flush()) state.SkipWithError("the last saves did not reach the disk");
    state.SetItemsProcessed(state.iterations() * keys);
}

void BM_PrefsWriteAndSave(benchmark::State& state) {
    RunWriteAndSave(state, Timed::WritesAndSave);
}
BENCHMARK(BM_PrefsWriteAndSave)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The frame's cost of the Save call alone (the writes before it are untimed).
void BM_PrefsSave(benchmark::State& state) {
    RunWriteAndSave(state, Timed::SaveOnly);
}
BENCHMARK(BM_PrefsSave)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsWriteSaveAndFlush(benchmark::State& state) {
    RunWriteAndSave(state, Timed::WritesSaveAndFlush);
}
BENCHMARK(BM_PrefsWriteSaveAndFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
