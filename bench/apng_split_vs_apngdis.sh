#!/usr/bin/env bash
# Splits one 30-frame 512x512 animated PNG with `haulvane houseads split` and with Debian's apngdis, five
# runs each, and prints each one's median wall time; then runs the per-frame benchmarks on the same file,
# the house ads' cost per game frame while its animation builds among them.
#   BUILD_DIR=build bash bench/apng_split_vs_apngdis.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/tools/houseads/make_sample_catalogue.py" --bench-apng "$work/anim.png"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_runs() {
    for _ in 1 2 3 4 5; do
        rm -rf "$work/out" && mkdir -p "$work/out"
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
    done | median
}
ours=$(time_runs "$build/src/haulvane" houseads split "$work/anim.png" "$work/out")
cp "$work/anim.png" "$work/out_anim.png"
theirs=$(cd "$work" && time_runs apngdis out_anim.png ref)
echo "split of 30 frames at 512x512, median of 5 whole runs: haulvane ${ours} ms, apngdis ${theirs} ms"
if [ -x "$build/bench/haulvane_bench" ]; then
    HAULVANE_APNG_BENCH_FILE="$work/anim.png" "$build/bench/haulvane_bench" --benchmark_filter='Apng|HouseAds'
fi
