#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
# With a display the game opens a window; without one it runs offscreen for 300 frames and saves a
# screenshot so you can see it ran (software rendering: allow a minute).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
game="${BUILD_DIR:-$root/build}/src/haulvane"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$game" "$@"
fi
mkdir -p "$root/out"
echo "No display found: running offscreen for 300 frames; screenshot in out/screenshot.png"
SDL_VIDEODRIVER=offscreen exec "$game" --frames 300 --screenshot "$root/out/screenshot.png" "$@"
