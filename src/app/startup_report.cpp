/*
 * Times the phases between launch and the first frame and reports them once; later frames return
 * at the flag.
 */
#include "app/startup_report.h"

#include <cstdio>

#include "engine/core/log.h"

namespace hv::app {

StartupReport::Clock::time_point StartupReport::LaunchTime() {
    static const Clock::time_point launch = Clock::now();
    return launch;
}

void StartupReport::Mark(const char* phase) {
    const Clock::time_point now = Clock::now();
    // A phase runs from the previous mark, the first from launch: marks at 120 and 200 ms give 120
    // and 80.
    phases_.push_back({phase, std::chrono::duration<double, std::milli>(now - last_).count()});
    last_ = now;
}

double StartupReport::ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - LaunchTime()).count();
}

void StartupReport::EndFrame(World&) {
    if (reported_) return;
    reported_ = true;
    Mark("first_frame");
    const double total = ElapsedMs();
    std::string text;
    std::string json = "{";
    for (const Phase& phase : phases_) {
        text += fmt::format("{} {:.1f} ms, ", phase.name, phase.ms);
        json += fmt::format("\"{}_ms\":{:.2f},", phase.name, phase.ms);
    }
    // Entries end in ", ", so two characters are cut; the Mark above guarantees at least one
    // entry.
    log::Info("Startup: first frame {:.1f} ms after launch ({})", total, text.substr(0, text.size() - 2));
    if (printJson_) {
        json += fmt::format("\"total_ms\":{:.2f}}}", total);
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
    }
}

}  // namespace hv::app
