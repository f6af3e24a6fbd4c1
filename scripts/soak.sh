#!/usr/bin/env bash
# A long autopilot run on each map: N deliveries (10 by default) headless with traffic, printing per map
# how many were done and the memory the game held: its peak, and after the first and the last delivery
# (flat memory means the last is no higher than the first plus a little). Exits 1 when a map falls short.
#   bash scripts/soak.sh [DELIVERIES] [MAPS...]      e.g. bash scripts/soak.sh 10 0 1
# The game is build/src/haulvane (override with BUILD_DIR); saves go to a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="${BUILD_DIR:-$root/build}/src/haulvane"
deliveries=${1:-10}
shift || true
maps=("$@")
[ ${#maps[@]} -gt 0 ] || maps=(0 1)
[ -x "$game" ] || { echo "soak: no game at $game (build it first: bash scripts/build.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

failed=0
for map in "${maps[@]}"; do
    out="$work/map$map.out"
    "$game" --headless --no-render --map "$map" --autoplay "deliveries=$deliveries" \
        --data-dir "$work/data$map" >"$out" 2>"$work/map$map.log" &
    pid=$!
    peak=0 first=0 last=0 seen=0
    start=$(date +%s)
    while kill -0 "$pid" 2>/dev/null; do
        now=$(rss_kb "$pid")
        [ "${now:-0}" -gt "$peak" ] && peak=$now
        done_so_far=$(grep -c ': delivered, paid' "$out" || true)
        if [ "$done_so_far" -gt "$seen" ]; then
            seen=$done_so_far
            [ "$first" -eq 0 ] && first=$now
            last=$now
        fi
        sleep 0.5
    done
    status=0
    wait "$pid" || status=$?
    done_count=$(grep -c ': delivered, paid' "$out" || true)
    summary=$(grep 'autopilot: deliveries' "$out" | tail -1 || true)
    printf 'soak: map %s: %s of %s deliveries in %ss, peak RSS %s MB, after the first delivery %s MB, after the last %s MB\n' \
        "$map" "$done_count" "$deliveries" "$(($(date +%s) - start))" "$((peak / 1024))" "$((first / 1024))" \
        "$((last / 1024))"
    if [ "$status" -ne 0 ] || [ "$done_count" -lt "$deliveries" ]; then
        failed=1
        echo "soak: map $map stopped early (exit $status): ${summary:-no summary, see the log below}"
        grep 'autopilot: ' "$out" | tail -5 | sed 's/^/soak:   /'
        [ "$status" -gt 128 ] && tail -20 "$work/map$map.log" | sed 's/^/soak:   /'
    fi
done
exit "$failed"
