#!/usr/bin/env bash
# The backend include check passes on this checkout, passes a small tree that includes backends only
# where that is allowed, and fails on each kind of backend header put into a game folder.
#
#   bash tests/scripts/backend_includes_test.sh CHECKOUT
set -euo pipefail
root=$1
check="$root/scripts/checks/backend_includes.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/haulvane-include-check-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

bash "$check" "$root" >/dev/null || { echo "FAIL: the checkout itself has a backend header in a game folder"; failures=1; }

# A clean tree: game code over engine interfaces, backends in the engine and the app's factories.
clean="$scratch/clean"
mkdir -p "$clean/src/hud" "$clean/src/engine/sdl" "$clean/src/app"
echo '#include "engine/ui/ui_system.h"' >"$clean/src/hud/hud.cpp"
echo '#include <SDL2/SDL.h>' >"$clean/src/engine/sdl/sdl_platform.cpp"
echo '#include "engine/sdl/sdl_platform.h"' >"$clean/src/app/platform_factory.cpp"
echo '#include "engine/sdl_input/sdl_input_factory.h"' >"$clean/src/app/input_systems.cpp"
bash "$check" "$clean" >/dev/null 2>&1 || { echo "FAIL: a clean tree was rejected"; failures=1; }

# file in a game folder | the include line it gets
cases=(
    'src/hud/minimap.cpp|#include <SDL.h>'
    'src/core/save.h|#include <SDL2/SDL_events.h>'
    'src/traffic/cars.cpp|#include <btBulletDynamicsCommon.h>'
    'src/driving/rig.cpp|#include <BulletDynamics/Dynamics/btRigidBody.h>'
    'src/controls/pad.cpp|#include "imgui.h"'
    'src/services/net.cpp|#include <curl/curl.h>'
    'src/hud/sound.cpp|#include <AL/al.h>'
    'src/roads/draw.cpp|  #  include <epoxy/gl.h>'
    'src/driving/mirror.cpp|#include <GL/gl.h>'
    'src/app/screenshot.cpp|#include "engine/gl/gl_renderer.h"'
    'src/newlayer/x.cpp|#include "engine/openal/openal_device.h"'
)
for c in "${cases[@]}"; do
    file=${c%%|*}
    line=${c#*|}
    tree="$scratch/case"
    rm -rf "$tree"
    cp -r "$clean" "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    echo "$line" >"$tree/$file"
    if out=$(bash "$check" "$tree" 2>&1); then
        echo "FAIL: not caught: $file: $line"
        failures=1
    elif ! grep -q "$file" <<<"$out"; then
        echo "FAIL: the report does not name $file: $out"
        failures=1
    fi
done
[ $failures -eq 0 ] && echo "backend include check: all cases pass"
exit $failures
