#pragma once

#include <cstdint>

namespace hv {

// Facts about the machine and the game's process, read from the system each time they are asked for.
// Each is 0 when the system does not tell.
struct SystemFacts {
    static std::int64_t MillisecondsSinceBoot();
    // When the game's program file was put in place (installed or built), in ms since 1970.
    static std::int64_t InstallTimestampMilliseconds();
    // Bytes: the process's resident memory; the machine's memory, all of it and what is free; the most
    // the process may take (its address-space limit, else the machine's memory).
    static std::int64_t UsedMemory();
    static std::int64_t TotalMemory();
    static std::int64_t FreeMemory();
    static std::int64_t MaxMemory();
};

}  // namespace hv
