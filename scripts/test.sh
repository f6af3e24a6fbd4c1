#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Needs no display and no sound device.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
# No display in CI: anything that opens a window goes offscreen.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

# --- Checks: formatting, no backend header in a game folder, a clang build of everything with
# warnings as errors (build-clang) and clang-tidy over src/. See scripts/check.sh. ---
"$root/scripts/check.sh"

# --- Sanitizers: once the normal tree passes, the whole suite again in a second tree built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan). See scripts/sanitize.sh. ---
"$root/scripts/sanitize.sh"

# --- Fuzzing: every libFuzzer target over its seeds and a fixed number of inputs, in its own clang
# tree (build-fuzz, through ctest). See scripts/fuzz.sh. ---
"$root/scripts/fuzz.sh" "${FUZZ_RUNS:-20000}"
