// Cost of the frame loop itself: every-frame hooks on many components and many live routines.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// The hooks do almost no arithmetic, so the time measured is mostly the cost of reaching them.
struct Ticker : hv::Component {
    float value = 0.0f;
    void Update() override { value += time().deltaTime; }
    void FixedUpdate() override { value *= 0.999f; }
};

// Resumes once a frame and never ends. It writes through the reference, so the float must stay in
// place while the routine runs.
hv::Routine Blinker(float& state) {
    for (;;) {
        state = 1.0f - state;
        co_await hv::NextFrame{};
    }
}

hv::Routine Timer(float& state) {
    for (;;) {
        // At 60 frames a second, 0.05 s is three frames, so most frames leave this routine
        // waiting.
        co_await hv::WaitForSeconds{0.05f};
        state += 1.0f;
    }
}

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    hv::World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < components; ++i) {
        // Ten components per object, objects in small hierarchies, like a real scene.
        if (i % 10 == 0) world.CreateObject("obj" + std::to_string(i));
        tickers.push_back(&world.objects().back()->AddComponent<Ticker>());
    }
    // Sized once, because the routines hold references to its elements and a reallocation would
    // leave them dangling.
    std::vector<float> states(static_cast<std::size_t>(routines));
    for (int i = 0; i < routines; ++i) {
        // Hosts are taken in turn, wrapping round if routines outnumber components. At least one
        // component is needed, or the modulo divides by zero.
        auto& host = *tickers[static_cast<std::size_t>(i) % tickers.size()];
        host.StartRoutine(i % 2 ? Blinker(states[i]) : Timer(states[i]));
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["components"] = components;
    state.counters["routines"] = static_cast<double>(world.routines().Count());
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)
    ->Args({10000, 1000})
    ->Args({1000, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
