#include "engine/render/apng.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace hv {
namespace {

// A small APNG writer for the cases: frames as (region, ops, delay, pixels in the file's colour type).
struct TestFrame {
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
    std::uint8_t dispose = 0, blend = 0;
    std::uint16_t delayNum = 1, delayDen = 10;
    std::vector<std::uint8_t> samples;  // rows of w * bytesPerPixel, unfiltered
    std::vector<std::uint8_t> zlib;     // when set, written as the frame's stream instead of `samples`
};

struct TestPng {
    std::uint32_t width = 0, height = 0;
    std::uint8_t colourType = 6;  // 6 RGBA, 3 palette
    std::vector<std::uint8_t> palette, transparency;
    bool defaultIsFrame = true;
    std::vector<std::uint8_t> hiddenDefault;  // used when the default image is not a frame
    std::vector<TestFrame> frames;
};

void U32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<std::uint8_t>(v >> s));
}
void U16(std::vector<std::uint8_t>& o, std::uint16_t v) {
    o.push_back(static_cast<std::uint8_t>(v >> 8));
    o.push_back(static_cast<std::uint8_t>(v));
}
void Chunk(std::vector<std::uint8_t>& o, const char* type, const std::vector<std::uint8_t>& d) {
    U32(o, static_cast<std::uint32_t>(d.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), d.begin(), d.end());
    o.insert(o.end(), body.begin(), body.end());
    U32(o, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& samples, std::uint32_t w, std::uint32_t h,
                                  int bpp) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), samples.begin() + y * w * bpp, samples.begin() + (y + 1) * w * bpp);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Write(const TestPng& p) {
    const int bpp = p.colourType == 6 ? 4 : 1;
    std::vector<std::uint8_t> o = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<std::uint8_t> ihdr;
    U32(ihdr, p.width);
    U32(ihdr, p.height);
    ihdr.insert(ihdr.end(), {8, p.colourType, 0, 0, 0});
    Chunk(o, "IHDR", ihdr);
    if (!p.palette.empty()) Chunk(o, "PLTE", p.palette);
    if (!p.transparency.empty()) Chunk(o, "tRNS", p.transparency);
    std::vector<std::uint8_t> actl;
    U32(actl, static_cast<std::uint32_t>(p.frames.size()));
    U32(actl, 0);
    Chunk(o, "acTL", actl);
    std::uint32_t seq = 0;
    auto fctl = [&](const TestFrame& f) {
        std::vector<std::uint8_t> d;
        U32(d, seq++);
        U32(d, f.w);
        U32(d, f.h);
        U32(d, f.x);
        U32(d, f.y);
        U16(d, f.delayNum);
        U16(d, f.delayDen);
        d.push_back(f.dispose);
        d.push_back(f.blend);
        Chunk(o, "fcTL", d);
    };
    if (!p.defaultIsFrame) Chunk(o, "IDAT", Deflate(p.hiddenDefault, p.width, p.height, bpp));
    for (std::size_t i = 0; i < p.frames.size(); ++i) {
        const TestFrame& f = p.frames[i];
        fctl(f);
        auto z = f.zlib.empty() ? Deflate(f.samples, f.w, f.h, bpp) : f.zlib;
        if (i == 0 && p.defaultIsFrame) {
            Chunk(o, "IDAT", z);
        } else {
            std::vector<std::uint8_t> d;
            U32(d, seq++);
            d.insert(d.end(), z.begin(), z.end());
            Chunk(o, "fdAT", d);
        }
    }
    Chunk(o, "IEND", {});
    return o;
}

std::vector<std::uint8_t> Fill(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> pixel) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t i = 0; i < w * h; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

std::vector<std::uint8_t> Px(const Image& im, int x, int y) {
    const std::uint8_t* p = im.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Four 4x4 RGBA frames exercising each dispose and blend op.
TestPng OpsCase() {
    TestPng p;
    p.width = p.height = 4;
    p.frames.push_back({0, 0, 4, 4, /*dispose none*/ 0, 0, 1, 10, Fill(4, 4, {200, 0, 0, 255}), {}});
    // Half-transparent blue over red in the top-left 2x2, then cleared to transparent.
    p.frames.push_back({0, 0, 2, 2, /*background*/ 1, /*over*/ 1, 2, 0, Fill(2, 2, {0, 0, 255, 128}), {}});
    // Green in the bottom-right, then reverted to what was before it.
    p.frames.push_back({2, 2, 2, 2, /*previous*/ 2, 0, 3, 100, Fill(2, 2, {0, 255, 0, 255}), {}});
    p.frames.push_back({1, 1, 1, 1, 0, 1, 1, 10, Fill(1, 1, {10, 20, 30, 0}), {}});
    return p;
}

TEST(ApngSplit, DisposeAndBlendOpsComposeAsTheFormatDefines) {
    const auto bytes = Write(OpsCase());
    std::string error;
    auto frames = SplitApng(bytes, &error);
    ASSERT_TRUE(frames) << error;
    ASSERT_EQ(frames->size(), 4u);
    EXPECT_FLOAT_EQ((*frames)[0].delaySeconds, 0.1f);
    EXPECT_FLOAT_EQ((*frames)[1].delaySeconds, 0.02f);  // a zero denominator means hundredths
    EXPECT_FLOAT_EQ((*frames)[2].delaySeconds, 0.03f);
    // Over an opaque canvas, half-alpha blue mixes with the red (not with white) and stays opaque.
    EXPECT_EQ(Px((*frames)[1].image, 0, 0), (std::vector<std::uint8_t>{99, 0, 128, 255}));
    EXPECT_EQ(Px((*frames)[1].image, 3, 3), (std::vector<std::uint8_t>{200, 0, 0, 255}));
    // Frame 1's background dispose cleared only its own region.
    EXPECT_EQ(Px((*frames)[2].image, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Px((*frames)[2].image, 3, 3), (std::vector<std::uint8_t>{0, 255, 0, 255}));
    // Frame 2's "previous" dispose brought the red back; a fully transparent "over" pixel changes nothing.
    EXPECT_EQ(Px((*frames)[3].image, 3, 3), (std::vector<std::uint8_t>{200, 0, 0, 255}));
    EXPECT_EQ(Px((*frames)[3].image, 1, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// 2x2 palette frames with a transparent index, after a default image that is not part of the animation.
TestPng PaletteCase() {
    TestPng p;
    p.width = p.height = 2;
    p.colourType = 3;
    p.palette = {255, 255, 255, 10, 20, 30};
    p.transparency = {0};  // index 0 transparent, index 1 opaque (outside the table)
    p.defaultIsFrame = false;
    p.hiddenDefault = {1, 1, 1, 1};
    p.frames.push_back({0, 0, 2, 2, 0, 0, 1, 10, {1, 0, 0, 1}, {}});
    p.frames.push_back({0, 0, 2, 1, 0, 1, 1, 10, {0, 1}, {}});
    return p;
}

TEST(ApngSplit, PaletteWithTransparencyAndHiddenDefaultImage) {
    const TestPng p = PaletteCase();
    std::string error;
    auto frames = SplitApng(Write(p), &error);
    ASSERT_TRUE(frames) << error;
    ASSERT_EQ(frames->size(), 2u);  // the hidden default image is not a frame
    EXPECT_EQ(Px((*frames)[0].image, 0, 0), (std::vector<std::uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(Px((*frames)[0].image, 1, 0), (std::vector<std::uint8_t>{255, 255, 255, 0}));
    EXPECT_EQ(Px((*frames)[1].image, 0, 0), (std::vector<std::uint8_t>{10, 20, 30, 255}));  // over: kept
    EXPECT_EQ(Px((*frames)[1].image, 1, 0), (std::vector<std::uint8_t>{10, 20, 30, 255}));
}

TEST(ApngSplit, BrokenFilesAreRefusedWithAReason) {
    const auto good = Write(OpsCase());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"signature", std::vector<std::uint8_t>(good.begin() + 1, good.end()), "signature"});
    auto badCrc = good;
    badCrc[8 + 8 + 3] ^= 1;  // inside IHDR's data
    cases.push_back({"crc", badCrc, "CRC"});
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 60), "truncated"});
    TestPng huge = OpsCase();
    huge.width = huge.height = 100000;
    cases.push_back({"absurd size", Write(huge), "limits"});
    TestPng outside = OpsCase();
    outside.frames[1].x = 3;
    cases.push_back({"region outside", Write(outside), "outside"});
    TestPng many = OpsCase();
    while (many.frames.size() < 300) many.frames.push_back(many.frames[3]);
    cases.push_back({"frame count", Write(many), "limit"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SplitApng(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ApngSplit, ZlibBombDecodesToTheFrameSizeOnly) {
    // A 2x2 frame whose stream holds a million rows (about 9 MB inflated): decoding stops at the
    // frame's own size.
    TestPng p = OpsCase();
    p.frames.resize(2);
    p.frames[1].zlib = Deflate(std::vector<std::uint8_t>(2u * 4u * 1000000u, 7), 2, 1000000, 4);
    p.frames[1].blend = 0;
    std::string error;
    auto frames = SplitApng(Write(p), &error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ((*frames)[1].image.rgba.size(), 4u * 4u * 4u);
    EXPECT_EQ(Px((*frames)[1].image, 1, 1), (std::vector<std::uint8_t>{7, 7, 7, 7}));
}

// A still picture whose packed data holds far more rows than its header has is refused; every
// well-formed picture passes.
TEST(ApngSplit, PackedDataBeyondThePictureIsRefused) {
    std::string error;
    for (const auto& png : {OpsCase(), PaletteCase()}) EXPECT_TRUE(PngDataFitsItsPicture(Write(png), &error));
    const std::filesystem::path adverts =
        std::string(HAULVANE_TESTS_DIR) + "/../tools/houseads/sample_catalogue/uploads/adverts";
    for (const auto& entry : std::filesystem::directory_iterator(adverts)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_TRUE(PngDataFitsItsPicture(bytes, &error)) << entry.path().filename() << ": " << error;
    }
    TestPng bomb = OpsCase();
    bomb.frames.resize(1);
    bomb.frames[0].zlib = Deflate(std::vector<std::uint8_t>(4u * 4u * 1000000u, 0), 4, 1000000, 4);
    EXPECT_FALSE(PngDataFitsItsPicture(Write(bomb), &error));
    EXPECT_NE(error.find("4x4"), std::string::npos) << error;
}

// The frames must be the ones a standard decoder gives: compared with Debian's apngdis when present.
TEST(ApngSplit, MatchesTheReferenceDecoder) {
    if (std::system("command -v apngdis >/dev/null 2>&1") != 0) GTEST_SKIP() << "apngdis not installed";
    test::TempDir dir;
    const std::pair<const char*, TestPng> cases[] = {{"ops", OpsCase()}, {"palette", PaletteCase()}};
    for (const auto& [name, png] : cases) {
        const auto bytes = Write(png);
        const auto file = dir / (std::string(name) + ".png");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::string cmd =
            "cd '" + dir.path().string() + "' && apngdis " + name + ".png " + name + "_ref >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << name;
        std::string error;
        auto frames = SplitApng(bytes, &error);
        ASSERT_TRUE(frames) << name << ": " << error;
        for (std::size_t i = 0; i < frames->size(); ++i) {
            auto ref = LoadPng(dir / (std::string(name) + "_ref" + std::to_string(i + 1) + ".png"));
            ASSERT_TRUE(ref) << name << " frame " << i + 1;
            EXPECT_EQ(ref->rgba, (*frames)[i].image.rgba) << name << " frame " << i + 1;
        }
    }
}

}  // namespace
}  // namespace hv
