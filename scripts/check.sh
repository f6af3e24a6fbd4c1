#!/usr/bin/env bash
# The checks beyond the tests, as CI runs them after the test suite (scripts/test.sh):
#   format            every tracked C++ file is clang-formatted (scripts/checks/format.sh)
#   backend includes  no game folder includes SDL, GL, Bullet, OpenAL, curl or imgui headers
#   clang build       the game and its tests build with clang too, warnings as errors (build-clang)
#   clang-tidy        the .clang-tidy set over src/ with the clang tree's compile commands
# CLANG_TESTS=1 also runs the whole suite in the clang tree; CHECK_CLANG=0 skips the clang build and
# clang-tidy (the two slow ones: on two cores each takes about ten minutes from cold). Stops at the
# first failing check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
checks="$root/scripts/checks"
step() {
    local start=$SECONDS
    echo "== check: $1"
    shift
    "$@"
    echo "== check done in $((SECONDS - start)) s"
}
step format bash "$checks/format.sh" "$root"
step "backend includes" bash "$checks/backend_includes.sh" "$root"
[ "${CHECK_CLANG:-1}" = 0 ] && exit 0
step "clang build" bash "$checks/clang_build.sh"
step clang-tidy bash "$checks/tidy.sh" "${CLANG_BUILD_DIR:-$root/build-clang}"
