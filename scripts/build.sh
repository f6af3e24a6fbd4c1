#!/usr/bin/env bash
# Configures and builds into build/ (override with BUILD_DIR). Extra arguments go to CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
. "$root/scripts/build_tools.sh"
# HAULVANE_WERROR=ON (CI sets it) makes every compiler warning an error.
werror=()
[ -n "${HAULVANE_WERROR:-}" ] && werror=(-DHAULVANE_WERROR="$HAULVANE_WERROR")
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${werror[@]}" "$@"
elif [ $# -gt 0 ] || [ ${#werror[@]} -gt 0 ]; then
    cmake -S "$root" -B "$build" "${werror[@]}" "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
