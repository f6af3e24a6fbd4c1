#!/usr/bin/env bash
# Runs the clang-tidy set in .clang-tidy (bug-prone code, needless copies) over every source file of
# src/ with a clang tree's compile commands, and fails on any finding.
#
#   bash scripts/checks/tidy.sh [BUILD_DIR]      default build-clang (scripts/checks/clang_build.sh)
#   bash scripts/checks/tidy.sh DIR FILE...      only these files
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-clang}
[ $# -gt 0 ] && shift
jobs=${TIDY_JOBS:-$(nproc)}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$tidy" ] || { echo "the tidy check needs clang-tidy (apt-get install clang-tidy-14)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "no compile commands in $build: build it first" >&2; exit 1; }

cd "$root"
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- 'src/*.cpp')
fi
log=$(mktemp "${TMPDIR:-/tmp}/haulvane-tidy-XXXXXX")
trap 'rm -f "$log"' EXIT
# One file per run, several at a time; a finding is an error, so a file's run fails and is reported with
# the file's name (a crash of clang-tidy too). Exit 1, not 255, so xargs goes on with the other files.
status=0
export tidy build
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c \
    'out=$("$tidy" -p "$build" --quiet --warnings-as-errors="*" "$1" 2>&1) || { printf "== %s\n%s\n" "$1" "$out"; exit 1; }' _ \
    >"$log" 2>&1 || status=1
if [ $status -ne 0 ]; then
    grep -v 'warnings generated' "$log" >&2
    echo "clang-tidy: findings above (fix them, or say in .clang-tidy why a check is off)" >&2
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
