#!/usr/bin/env bash
# Builds the game and its tests with clang as well as GCC, warnings as errors, in build-clang
# (override with CLANG_BUILD_DIR; no benchmarks). Its compile commands feed the clang-tidy check.
# With CLANG_TESTS=1 it runs the tests in that tree too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${CLANG_BUILD_DIR:-$root/build-clang}
jobs=${CLANG_JOBS:-$(nproc)}
cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$cc" ] && [ -n "$cxx" ] || { echo "the clang build needs clang (apt-get install clang-14)" >&2; exit 1; }
. "$root/scripts/build_tools.sh"
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DHAULVANE_WERROR=ON -DHAULVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
if [ "${CLANG_TESTS:-0}" = 1 ]; then
    export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
fi
