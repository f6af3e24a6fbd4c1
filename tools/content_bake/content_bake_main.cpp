// Bakes the game's content into the binary cache the game reads at launch, so a first launch does not
// parse and check the JSON. Run by the build after the game is linked:
//   haulvane_content_bake GAME_BINARY CONTENT_DIR OUT
// The cache is keyed by the game binary's build id and by the content files' hash; content with
// problems is not baked (the game then reports them at launch), which is not a build failure.
#include <cstdio>
#include <iostream>

#include "core/content/build_stamp.h"
#include "core/content/checked_content.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: haulvane_content_bake GAME_BINARY CONTENT_DIR OUT\n");
        return 2;
    }
    hv::log::Init(spdlog::level::warn);
    const std::uint64_t stamp = hv::content::ReadBuildStamp(argv[1]);
    if (stamp == 0)
        std::fprintf(stderr, "haulvane_content_bake: %s has no build id; no content cache is baked\n",
                     argv[1]);
    if (!hv::content::BakeContentCache(argv[2], argv[3], stamp, std::cerr)) {
        std::fprintf(stderr,
                     "haulvane_content_bake: no cache baked; the game loads its content from the JSON\n");
        return 0;
    }
    return 0;
}
