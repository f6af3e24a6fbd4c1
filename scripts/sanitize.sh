#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite in
# it, the autopilot runs included (their tests start this tree's game binary). Any sanitizer report fails
# its test: ASan and UBSan stop at the first fault, and the tests that run the game binary fail on a
# report in its log and show it.
#
#   bash scripts/sanitize.sh              build build-asan and run every test (what CI runs)
#   bash scripts/sanitize.sh -R Coupling  ... only the tests ctest's -R picks (any ctest arguments)
#
# The tree is build-asan (override with SANITIZE_BUILD_DIR). It is kept lean for CI: no benchmarks, and
# -O1 with line tables only, which is the sanitizers' own advice and still names file and line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-asan}
jobs=${SANITIZE_JOBS:-$(nproc)}

. "$root/scripts/build_tools.sh"
flags="-O1 -g1 -DNDEBUG"
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
    -DHAULVANE_SANITIZE=ON -DHAULVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

supp="$root/scripts/sanitizers"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:check_initialization_order=1"
# Leak checks stay on; only the graphics driver's own allocations at unload are let through.
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The sanitizers make the game several times slower; the autopilot runs need the longer timeout.
# A failed test runs once more: LeakSanitizer's own tracer has been seen to crash ("Tracer caught signal
# 11") while stopping the GL driver's worker threads on a loaded machine. A real report comes back on
# the second run too, and ctest still prints the first.
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 1800 --repeat until-pass:2 "$@"
