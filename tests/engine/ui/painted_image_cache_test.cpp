#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/painted_image_cache.h"
#include "support/temp_dir.h"

namespace hv::ui {
namespace {

namespace fs = std::filesystem;

class PaintedImageCacheTest : public ::testing::Test {
protected:
    PaintedImageCacheTest() { file_ = dir_ / "cache" / "painted-images.bin"; }
    // Closed before the folder goes with the fixture's members.
    ~PaintedImageCacheTest() override { PaintedImageCache::Close(); }

    // A 3x2 picture whose pixels say which painting made it.
    ShapeImage Paint(std::uint8_t mark) {
        ++paints_;
        ShapeImage image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, mark)};
        return image;
    }
    // One launch: open, ask for the icon, store at quit; the picture it got.
    ShapeImage Launch(std::uint64_t stamp, std::uint8_t mark) {
        PaintedImageCache::Open(file_, stamp);
        ShapeImage image = PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(mark); });
        PaintedImageCache::Store();
        return image;
    }

    hv::test::TempDir dir_{"pictures"};
    fs::path file_;
    std::atomic<int> paints_ = 0;  // pictures painted ahead are painted on worker threads
};

TEST_F(PaintedImageCacheTest, ASecondLaunchOfTheSameBuildReadsWhatTheFirstPainted) {
    EXPECT_EQ(Launch(7, 1).rgba.front(), 1);
    EXPECT_EQ(Launch(7, 2).rgba.front(), 1);  // read, not painted
    EXPECT_EQ(paints_, 1);
    EXPECT_EQ(PaintedImageCache::Hits(), 1);
    const ShapeImage read = PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(3); });
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba.size(), 24u);
}

// Another build may paint differently: its file is not used, and is replaced.
// A first launch paints ahead on workers what the file lacks; the screens then take those pictures
// instead of painting them again, and the ones nobody asked for are kept for the next launch too.
TEST_F(PaintedImageCacheTest, PicturesPaintedAheadAreTakenNotPaintedAgainAndAreKept) {
    EXPECT_EQ(Launch(7, 1).rgba.front(), 1);  // the file now holds the fuel icon
    PaintedImageCache::Open(file_, 7);
    PaintedImageCache::PaintAhead({{"icon/fuel/3", [&] { return Paint(2); }},
                                   {"icon/road/3", [&] { return Paint(3); }},
                                   {"icon/road/3", [&] { return Paint(4); }}});
    EXPECT_EQ(PaintedImageCache::Get("icon/road/3", [&] { return Paint(9); }).rgba.front(), 3);
    EXPECT_EQ(PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(9); }).rgba.front(), 1);
    PaintedImageCache::PaintAhead({{"icon/siren/3", [&] { return Paint(5); }}});
    PaintedImageCache::Store();
    EXPECT_EQ(paints_, 3) << "the stored fuel icon and the second road painting are never painted";

    PaintedImageCache::Open(file_, 7);
    EXPECT_EQ(PaintedImageCache::Get("icon/siren/3", [&] { return Paint(9); }).rgba.front(), 5);
    EXPECT_EQ(PaintedImageCache::Get("icon/road/3", [&] { return Paint(9); }).rgba.front(), 3);
    EXPECT_EQ(PaintedImageCache::Hits(), 2);
    EXPECT_EQ(paints_, 3);
}

// Closing (or opening another file) waits for the workers and forgets what they painted.
TEST_F(PaintedImageCacheTest, ClosingForgetsPicturesStillBeingPaintedAhead) {
    PaintedImageCache::Open(file_, 7);
    PaintedImageCache::PaintAhead({{"icon/road/3", [&] { return Paint(3); }}});
    PaintedImageCache::Close();
    PaintedImageCache::Open(file_, 7);
    EXPECT_EQ(PaintedImageCache::Get("icon/road/3", [&] { return Paint(4); }).rgba.front(), 4);
}

TEST_F(PaintedImageCacheTest, AnotherBuildPaintsAfresh) {
    Launch(7, 1);
    EXPECT_EQ(Launch(8, 2).rgba.front(), 2);
    EXPECT_EQ(Launch(8, 3).rgba.front(), 2);
    EXPECT_EQ(paints_, 2);
}

// A file cut short or overwritten is not trusted: the picture is painted and the file rewritten.
TEST_F(PaintedImageCacheTest, ADamagedFileIsPaintedOverAndReplaced) {
    Launch(7, 1);
    const auto size = fs::file_size(file_);
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"cut short", [&] { fs::resize_file(file_, size - 5); }},
        {"cut in the header", [&] { fs::resize_file(file_, 10); }},
        {"garbage",
         [&] { std::ofstream(file_, std::ios::binary | std::ios::trunc) << "not a picture cache"; }},
        {"empty", [&] { std::ofstream(file_, std::ios::binary | std::ios::trunc); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        damage();
        paints_ = 0;
        EXPECT_EQ(Launch(7, 4).rgba.front(), 4);
        EXPECT_EQ(paints_, 1);
        EXPECT_EQ(Launch(7, 5).rgba.front(), 4);  // the rewritten file is read again
        EXPECT_EQ(paints_, 1);
    }
}

// Unknown icons paint as nothing; without Open (tools, tests) every picture is painted.
TEST_F(PaintedImageCacheTest, NothingIsKeptForEmptyPicturesOrWithoutAFile) {
    PaintedImageCache::Open(file_, 7);
    EXPECT_EQ(PaintedImageCache::Get("icon/none", [] { return ShapeImage{}; }).width, 0);
    PaintedImageCache::Store();
    EXPECT_FALSE(fs::exists(file_));
    PaintedImageCache::Close();
    PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(1); });
    PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(1); });
    EXPECT_EQ(paints_, 2);
    PaintedImageCache::Open(file_, 0);  // a build that cannot be told apart caches nothing
    PaintedImageCache::Get("icon/fuel/3", [&] { return Paint(1); });
    PaintedImageCache::Store();
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace hv::ui
