#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace hv::app {

// How long the game takes from launch to its first drawn frame, phase by phase. The clock starts when
// AppMain begins; `Mark` closes a phase, and the first frame's EndFrame (registered last, so after
// drawing) closes the "first_frame" phase and reports: one log line, plus one JSON line on standard
// output with `--startup-report` so scripts and benchmarks can read it.
class StartupReport final : public EngineSystem {
public:
    using Clock = std::chrono::steady_clock;

    // The launch moment; the first call fixes it (AppMain calls it before anything else).
    static Clock::time_point LaunchTime();

    explicit StartupReport(bool printJson) : printJson_(printJson), last_(LaunchTime()) {}

    void Mark(const char* phase);
    double ElapsedMs() const;
    bool Reported() const { return reported_; }

    const char* SystemName() const override { return "startup-report"; }
    void EndFrame(World&) override;

private:
    struct Phase {
        std::string name;
        double ms;
    };
    bool printJson_;
    bool reported_ = false;
    Clock::time_point last_;
    std::vector<Phase> phases_;
};

}  // namespace hv::app
