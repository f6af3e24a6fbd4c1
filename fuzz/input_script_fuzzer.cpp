// Input scripts (--input FILE) on arbitrary text: a script is parsed or refused with a message, and a
// parsed one keeps its events in frame order with finite axis values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz_quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hv::fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = hv::InputScript::Parse(text, error);
    if (!script) {
        if (error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    for (std::size_t i = 1; i < script->events.size(); ++i)
        if (script->events[i].frame < script->events[i - 1].frame) std::abort();
    // Axis values reach the truck's controls: they must be numbers the simulation can use.
    for (const auto& event : script->events)
        for (const auto& [name, value] : event.axes)
            if (!std::isfinite(value)) std::abort();
    return 0;
}
