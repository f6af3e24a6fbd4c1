// What the house ads cost each game frame while an animated ad builds its frames: the house-ad manager
// in a World of its own, its picture already loaded, from the request for the frames until they are
// ready, frames paced at 60 a second. The goal is that no frame spends more than 2 ms on it: counters
// max_frame_cpu_ms (the main thread's processor time in the worst frame), max_frame_ms (its wall time,
// which on a busy machine also holds waits for a core), mean_frame_ms and frames. HAULVANE_APNG_BENCH_FILE
// names the animated PNG (bench/apng_split_vs_apngdis.sh makes a 30-frame 512x512 one and runs this benchmark
// on it); without it a sample advert is used.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/headless_texture_registry.h"
#include "houseads/house_ad_manager.h"

namespace {

using namespace hv;
using namespace hv::houseads;

std::string AnimationFile() {
    const char* env = std::getenv("HAULVANE_APNG_BENCH_FILE");
    const std::string path = env ? env
                                 : HAULVANE_CONTENT_DIR
                                 "/../tools/houseads/sample_catalogue/uploads/adverts/1b_animated.png";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers from a table on the next poll, as a network answer would come in.
class TableHttp final : public HttpClient {
public:
    std::map<std::string, std::string> answers;
    void Get(HttpRequest request, Done done) override { pending_.push_back({request.url, std::move(done)}); }
    void Poll() override {
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& [url, done] : ready) {
            HttpResponse r;
            if (auto it = answers.find(url); it != answers.end()) {
                r.ok = true;
                r.status = 200;
                r.body.assign(it->second.begin(), it->second.end());
            } else {
                r.error = "no answer";
            }
            done(std::move(r));
        }
    }
    int InFlight() const override { return static_cast<int>(pending_.size()); }

private:
    std::vector<std::pair<std::string, Done>> pending_;
};

// The main thread's own processor time: on a busy machine a frame's wall time also holds the time the
// thread waited for a core, which the house ads did not spend.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_HouseAdsFrameWhileAnimationBuilds(benchmark::State& state) {
    const std::string apng = AnimationFile();
    if (apng.empty()) {
        state.SkipWithError("no animated PNG");
        return;
    }
    const std::string server = "https://ads.bench";
    const nlohmann::json catalogue = {
        {"slots",
         {{{"slotid", "2a"},
           {"adid", 1},
           {"updatetime", 1},
           {"active", true},
           {"adurl", "https://play.google.com/store/apps/details?id=com.torvik.bench"},
           {"imgurl", server + "/uploads/adverts/2a.png"},
           {"animated_imgurl", server + "/uploads/adverts/2a_animated.png"}}}}};
    double worst = 0.0, worstCpu = 0.0, total = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "haulvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            state.SkipWithError("no scratch folder");
            return;
        }
        const std::filesystem::path data = pattern;
        {
            MemoryPreferenceStore prefs;
            ScopedInstance<PreferenceStore> prefsScope(&prefs);
            HeadlessTextureRegistry textures;
            ScopedInstance<TextureRegistry> texturesScope(&textures);
            World world;
            auto http = std::make_unique<TableHttp>();
            http->answers[server + "/ad/4.json"] = catalogue.dump();
            http->answers[server + "/uploads/adverts/2a_animated.png"] = apng;
            HouseAdEnvironment env;
            env.http = std::move(http);
            env.dataDir = data;
            HouseAdSettings settings;
            settings.primaryServer = settings.secondaryServer = server;
            auto& manager = world.CreateObject("house ads").AddComponent<HouseAdManager>();
            manager.Configure(settings, std::move(env));
            manager.OnStoreStartupFinished();
            for (int i = 0; i < 60 && !manager.IsAdReady(AdSize::Tall, 0); ++i) world.Frame(1.0 / 60.0);
            const AdData* ad = manager.GetAdData(AdSize::Tall, 0);
            if (!ad || !ad->isTextureReady) {
                state.SkipWithError("the animated ad's picture did not load");
                return;
            }
            bool ready = false;
            Subscription<int> s(manager.onAnimatedTexturesReady, [&](int) { ready = true; });
            manager.LoadAnimatedTextures(ad->adTextureId, AdSize::Tall, 0);
            state.ResumeTiming();
            while (!ready) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadCpuMs();
                world.Frame(1.0 / 60.0);
                const double cpu = ThreadCpuMs() - cpuStart;
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                worstCpu = std::max(worstCpu, cpu);
                worst = std::max(worst, ms);
                total += ms;
                ++frames;
                // Paced like the game's frames: the workers run between them as they would.
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            }
            state.PauseTiming();
        }  // the frame files still being written are waited for here, off the measured frames
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = worst;
    state.counters["max_frame_cpu_ms"] = worstCpu;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HouseAdsFrameWhileAnimationBuilds)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
