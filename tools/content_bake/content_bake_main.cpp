// Bakes what a first launch would otherwise make itself: the game's content loaded and checked, and the
// pictures the game paints in code. Run by the build after the game is linked:
//   haulvane_content_bake GAME_BINARY CONTENT_DIR CONTENT_OUT PICTURES_OUT
// Both files are keyed by the game binary's build id (and the content by its files' hash), so the game
// uses them only while they match. Content with problems is not baked (the game reports them at
// launch), which is not a build failure.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/paint_ahead.h"
#include "core/content/build_stamp.h"
#include "core/content/checked_content.h"
#include "engine/core/log.h"
#include "engine/ui/painted_image_cache.h"

namespace {

void BakePictures(const std::filesystem::path& out, std::uint64_t stamp) {
    std::error_code ec;
    std::filesystem::remove(out, ec);  // painted afresh: never a mix with an earlier build's
    if (stamp == 0) return;
    hv::ui::PaintedImageCache::Open(out, stamp);
    for (const auto& painting : hv::app::PicturesToPaintAhead())
        hv::ui::PaintedImageCache::Get(painting.name, painting.paint);
    hv::ui::PaintedImageCache::Store();
    hv::ui::PaintedImageCache::Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: haulvane_content_bake GAME_BINARY CONTENT_DIR CONTENT_OUT PICTURES_OUT\n");
        return 2;
    }
    hv::log::Init(spdlog::level::warn);
    const std::uint64_t stamp = hv::content::ReadBuildStamp(argv[1]);
    if (stamp == 0)
        std::fprintf(stderr, "haulvane_content_bake: %s has no build id; nothing is baked\n", argv[1]);
    if (!hv::content::BakeContentCache(argv[2], argv[3], stamp, std::cerr))
        std::fprintf(stderr, "haulvane_content_bake: no content baked; the game loads it from the JSON\n");
    BakePictures(argv[4], stamp);
    return 0;
}
