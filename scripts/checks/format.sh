#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format at the root)
# and names each one; `clang-format -i FILE` fixes it.
#
#   bash scripts/checks/format.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "format check needs clang-format (apt-get install clang-format-14)" >&2; exit 1; }

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
    echo "not clang-formatted (clang-format -i FILE):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    exit 1
fi
echo "format: ${#files[@]} files clang-formatted"
