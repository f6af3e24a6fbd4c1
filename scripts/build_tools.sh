# Sourced by the scripts that configure a build tree (needs $root, the checkout): the generator and the
# compiler cache every tree uses. With ccache, paths are taken relative to the checkout so two trees of
# the same sources, or a fresh clone, share entries.
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
