// Cost of a preference write followed by Save(): one SQLite transaction with an fsync of the WAL.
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

// range(0): keys changed before each Save.
void BM_PrefsWriteAndSave(benchmark::State& state) {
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
        ++round;
        for (int k = 0; k < keys; ++k) {
            if (k % 2 == 0) {
                store.SetInt(names[k], round + k);
            } else {
                store.SetString(names[k], "value " + std::to_string(round));
            }
        }
        if (!store.Save()) {
            state.SkipWithError("Save failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_PrefsWriteAndSave)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
