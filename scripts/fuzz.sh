#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang tree and runs each of them.
#
#   bash scripts/fuzz.sh              each target over its seeds and 20000 more inputs (what CI runs)
#   bash scripts/fuzz.sh 100000       ... 100000 more inputs each
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh [0 TARGET...]
#                                     each (or only the named) target for ten minutes, keeping what it
#                                     finds in build-fuzz/fuzz/corpus/<target>
#
# Targets: save_record, content, input_script, screen (sources in fuzz/, seeds in fuzz/corpus/<target>).
# The tree is build-fuzz (override with FUZZ_BUILD_DIR); it builds only the engine layer and the game
# sources the targets read. A crash leaves its input in build-fuzz/fuzz/artifacts/; replay it with
# build-fuzz/fuzz/<target>_fuzzer FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${1:-20000}
[ $# -gt 0 ] && shift
jobs=${FUZZ_JOBS:-$(nproc)}

cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
    echo "fuzz.sh needs clang and libFuzzer (apt-get install clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
. "$root/scripts/build_tools.sh"
# The ctest runs take their input count from the tree; a timed run leaves it as it was.
runs_setting=()
[ -z "${FUZZ_SECONDS:-}" ] && runs_setting=(-DHAULVANE_FUZZ_RUNS="$runs")
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DHAULVANE_FUZZ=ON "${runs_setting[@]}" \
    -DHAULVANE_BUILD_TESTS=OFF -DHAULVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target haulvane_fuzzers --parallel "$jobs"

if [ -z "${FUZZ_SECONDS:-}" ]; then
    # Fixed inputs from a fixed seed: the same run every time, through ctest like every other check.
    exec ctest --test-dir "$build/fuzz" --output-on-failure --parallel "$jobs"
fi

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_record content input_script screen)
status=0
for t in "${targets[@]}"; do
    echo "== $t: ${FUZZ_SECONDS} s"
    mkdir -p "$build/fuzz/corpus/$t" "$build/fuzz/artifacts"
    "$build/fuzz/${t}_fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$t-" \
        "$build/fuzz/corpus/$t" "$root/fuzz/corpus/$t" || status=1
done
exit $status
