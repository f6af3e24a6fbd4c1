#!/usr/bin/env bash
# Installs the build into a scratch prefix the way a user or a package would, then runs the installed
# game from an unrelated folder: it must find its content in <prefix>/share without the source tree,
# and a binary with no content anywhere near it must say so and stop.
#
#   bash tests/install/installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/haulvane-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

id=org.haulvane.Haulvane
for f in bin/haulvane share/haulvane/content/manifest.json share/haulvane/content-baked.bin share/haulvane/painted-images-baked.bin share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/48x48/apps/$id.png; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -L "$prefix/share/haulvane/content" ] && fail "the installed content is a link, not a copy"
grep -qx "Exec=haulvane" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start haulvane"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"

# From a folder with nothing of the game in it, on a fresh data folder.
away="$scratch/elsewhere"
mkdir -p "$away"
cd "$away"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$prefix/bin/haulvane" --data-dir "$scratch/data" content check >"$scratch/check.log" 2>&1 ||
    { cat "$scratch/check.log"; fail "content check of the installed content"; }
"$prefix/bin/haulvane" --headless --map 0 --frames 60 --fixed-dt 0.0166667 --data-dir "$scratch/data" \
    >"$scratch/run.log" 2>&1 || { tail -40 "$scratch/run.log"; fail "the installed game did not run headless"; }
grep -q "$prefix/share/haulvane/content" "$scratch/run.log" ||
    { tail -40 "$scratch/run.log"; fail "the installed game did not say it read the installed content"; }
# A first launch reads the content baked at build time instead of parsing its JSON.
grep -q "read from the cache $prefix/share/haulvane/content-baked.bin" "$scratch/run.log" ||
    { grep content "$scratch/run.log"; fail "the installed game did not read the baked content cache"; }

# The same binary alone in a folder: a clear error, no run on missing content.
mkdir -p "$scratch/lonely/bin"
cp "$prefix/bin/haulvane" "$scratch/lonely/bin/"
if "$scratch/lonely/bin/haulvane" --headless --frames 5 --data-dir "$scratch/data" >"$scratch/lonely.log" 2>&1; then
    fail "a binary without content ran"
fi
grep -q "game content not found" "$scratch/lonely.log" || { cat "$scratch/lonely.log"; fail "no clear error without content"; }
echo "installed game: runs headless from $away with the content in $prefix/share"
