/*
 * Turns Linux system calls and /proc entries into milliseconds and bytes. Nothing is kept between
 * calls, and a source that fails gives 0.
 */
#include "engine/platform/system_facts.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

namespace hv {

// CLOCK_BOOTTIME also counts time spent suspended. 12 s and 345678901 ns give 12345.
std::int64_t SystemFacts::MillisecondsSinceBoot() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t SystemFacts::InstallTimestampMilliseconds() {
    struct stat info {};
    if (stat("/proc/self/exe", &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

std::int64_t SystemFacts::UsedMemory() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The resident count is the second field; the first is read only to get past it.
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

std::int64_t SystemFacts::TotalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts blocks of mem_unit bytes, hence the product.
    return static_cast<std::int64_t>(info.totalram) * info.mem_unit;
}

std::int64_t SystemFacts::FreeMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::int64_t>(info.freeram) * info.mem_unit;
}

// Takes the soft limit; with none set, or a failed query, the machine's memory is the answer.
std::int64_t SystemFacts::MaxMemory() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<std::int64_t>(limit.rlim_cur);
    return TotalMemory();
}

}  // namespace hv
