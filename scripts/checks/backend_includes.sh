#!/usr/bin/env bash
# Fails when a game folder includes a backend header: game code reaches SDL, GL, Bullet, OpenAL, curl,
# D-Bus and the developer UI only through src/engine/ interfaces, so the game runs on the headless
# backends too.
#
#   bash scripts/checks/backend_includes.sh [ROOT]   ROOT is the checkout (default: this one)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

# Every folder of src/ but the engine layer is game code (core, roads, driving, traffic, controls, hud,
# services, app, and the advertising layers once they have code).
game_folders=()
for dir in "$root"/src/*/; do
    name=$(basename "$dir")
    [ "$name" = engine ] || game_folders+=("$name")
done
# The one place that picks the backends: the app's platform and input factories build the SDL, GL and
# developer UI systems when the build has them and the headless ones otherwise.
allowed=(src/app/platform_factory.cpp src/app/input_systems.cpp)

# Library headers, then our own backend folders under src/engine/.
backend='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
backend+='(SDL[^/]*\.h|SDL2/|GL/|GLES[0-9]*/|epoxy/|EGL/|btBullet|bullet/|LinearMath/|Bullet[A-Za-z]*/|AL/|curl/'
backend+='|systemd/|imgui|backends/imgui|engine/(sdl|sdl_input|gl|bullet|openal|imgui|dbus)/)'

status=0
for folder in "${game_folders[@]}"; do
    dir="$root/src/$folder"
    [ -d "$dir" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        rel=${file#"$root"/}
        skip=0
        for a in "${allowed[@]}"; do [ "$rel" = "$a" ] && skip=1; done
        [ $skip -eq 1 ] && continue
        echo "backend header in a game folder: ${rel}:${hit#*:}" >&2
        status=1
    done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$backend" "$dir" || true)
done
[ $status -eq 0 ] && echo "backend includes: none in the game folders"
exit $status
