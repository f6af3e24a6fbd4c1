/*
 * Checks that content written to the binary cache comes back equal to a fresh JSON load, and that
 * a cache is turned down when it no longer fits. A cache is written and read with a build stamp
 * and a hash of the content files, and both must match. The tests therefore change one thing at a
 * time: the stamp, a content file, or the cache's own bytes. Files are edited in temporary
 * folders, so the shipped content stays as it is.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/content/content_cache.h"
#include "core/content/content_loader.h"
#include "support/temp_dir.h"

namespace hv::content {
namespace {

namespace fs = std::filesystem;
// Stands in for a build's id. Its value doesn't matter as long as writing and reading agree;
// kStamp + 1 plays another build.
constexpr std::uint64_t kStamp = 0x1234abcdull;

// Loaded once, on first use, and shared by the tests as const. A lambda that returns a value can't
// use ASSERT, so loading issues are recorded without stopping the test.
const LoadedContent& Shipped() {
    static const LoadedContent content = [] {
        ContentIssues issues;
        LoadedContent c = LoadContent(HAULVANE_CONTENT_DIR, issues);
        EXPECT_TRUE(issues.empty());
        return c;
    }();
    return content;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ContentCache, RoundTripEqualsAFreshLoad) {
    const test::TempDir dir("content-cache");
    const fs::path file = dir / "cache" / "content.bin";
    const auto hash = HashContentFiles(HAULVANE_CONTENT_DIR);
    ASSERT_TRUE(hash);
    ASSERT_TRUE(WriteContentCache(file, kStamp, *hash, Shipped()));
    const auto cached = ReadContentCache(file, kStamp, *hash);
    ASSERT_TRUE(cached);
    EXPECT_EQ(SerializeContent(*cached), SerializeContent(Shipped()));
    // A few values checked apart from the cache's own field lists: packed rows, measured lanes,
    // optional gates and keyed presets all come back.
    ASSERT_EQ(cached->maps.size(), Shipped().maps.size());
    for (std::size_t m = 0; m < cached->maps.size(); ++m) {
        const MapDef& a = cached->maps[m];
        const MapDef& b = Shipped().maps[m];
        EXPECT_EQ(a.file, b.file);
        EXPECT_EQ(a.trees.size(), b.trees.size());
        EXPECT_EQ(a.buildings.size(), b.buildings.size());
        EXPECT_EQ(a.yard.gate.has_value(), b.yard.gate.has_value());
        EXPECT_EQ(a.lightingPresets.size(), b.lightingPresets.size());
        ASSERT_FALSE(a.roads.empty());
        const LaneCurve& ca = a.roads.back().lanes.back().curve;
        const LaneCurve& cb = b.roads.back().lanes.back().curve;
        EXPECT_EQ(ca.cachedLength, cb.cachedLength);
        // Compared exactly, with no tolerance: the cache has to return the measured numbers
        // unchanged, not recompute something close.
        EXPECT_EQ(ca.cachedDir[3], cb.cachedDir[3]);
    }
    EXPECT_EQ(cached->missions.size(), Shipped().missions.size());
    EXPECT_EQ(cached->physicsLayers.layers, Shipped().physicsLayers.layers);
}

TEST(ContentCache, AChangedContentFileOrAnotherBuildIsNotRead) {
    const test::TempDir dir("content-cache");
    const fs::path content = dir / "content";
    fs::copy(HAULVANE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path file = dir / "content.bin";
    const auto before = HashContentFiles(content);
    ASSERT_TRUE(before);
    ASSERT_TRUE(WriteContentCache(file, kStamp, *before, Shipped()));
    EXPECT_FALSE(ReadContentCache(file, kStamp + 1, *before));  // another build of the game

    for (const char* changed : {"missions.json", "maps/map0.json", "manifest.json"}) {
        SCOPED_TRACE(changed);
        const std::string original = ReadBytes(content / changed);
        // One trailing space leaves the JSON's meaning alone but must still change the hash, which
        // therefore covers bytes and not parsed values. The temporary stream closes at the end of
        // the statement, so the hash below reads the finished file.
        std::ofstream(content / changed, std::ios::binary | std::ios::trunc) << original << ' ';
        const auto after = HashContentFiles(content);
        ASSERT_TRUE(after);
        EXPECT_NE(*after, *before);
        EXPECT_FALSE(ReadContentCache(file, kStamp, *after));
        std::ofstream(content / changed, std::ios::binary | std::ios::trunc) << original;
        // The file was rewritten with its old bytes, so an equal hash shows that modification
        // times play no part.
        EXPECT_EQ(HashContentFiles(content), before);
    }

    // A file under a key of the manifest that the cache does not know of is part of the key too.
    std::string manifest = ReadBytes(content / "manifest.json");
    manifest.insert(manifest.rfind('}'), R"(,"weather":"weather.json")");
    std::ofstream(content / "manifest.json", std::ios::binary | std::ios::trunc) << manifest;
    // A listed file that doesn't exist still has to give a hash, and a different one from when the
    // file is there, so adding it later invalidates the cache.
    const auto absent = HashContentFiles(content);
    std::ofstream(content / "weather.json") << "{}";
    const auto present = HashContentFiles(content);
    std::ofstream(content / "weather.json") << R"({"rain":1})";
    const auto edited = HashContentFiles(content);
    ASSERT_TRUE(absent && present && edited);
    EXPECT_NE(*absent, *present);
    EXPECT_NE(*present, *edited);
}

TEST(ContentCache, DamagedFilesAreIgnored) {
    const test::TempDir dir("content-cache");
    const fs::path file = dir / "content.bin";
    const auto hash = HashContentFiles(HAULVANE_CONTENT_DIR);
    ASSERT_TRUE(hash);
    ASSERT_TRUE(WriteContentCache(file, kStamp, *hash, Shipped()));
    const std::string good = ReadBytes(file);
    std::string flipped = good;
    // XOR with a nonzero value is sure to change the byte. The length stays the same, so a size
    // check alone wouldn't notice this case.
    flipped[flipped.size() / 2] ^= 0x5a;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string(4096, '\x7f')},
        {"header only", good.substr(0, 48)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte off the end", good.substr(0, good.size() - 1)},
        {"a byte changed", flipped},
        {"a byte too many", good + '\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(ReadContentCache(file, kStamp, *hash));
        // The next sound load writes it afresh over the damage.
        ASSERT_TRUE(WriteContentCache(file, kStamp, *hash, Shipped()));
        // Reading succeeds again after the rewrite, so the damage leaves nothing behind and the
        // next case's refusal is due to its own bytes.
        EXPECT_TRUE(ReadContentCache(file, kStamp, *hash));
    }
    EXPECT_FALSE(ReadContentCache(dir / "missing.bin", kStamp, *hash));
}

}  // namespace
}  // namespace hv::content
