#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/content/baked_pictures.h"
#include "core/content/build_stamp.h"
#include "core/content/checked_content.h"
#include "core/content/content_cache.h"
#include "core/content/content_loader.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace hv::content {
namespace {

namespace fs = std::filesystem;
constexpr std::uint64_t kStamp = 0x5eed5eedull;
constexpr const char* kBakedName = "Baked Marker";

// The shipped content in a folder of the test's own, so its baked cache and files can be changed.
struct ContentCopy {
    test::TempDir dir{"checked-content"};
    fs::path content = dir / "content";
    fs::path dataCache = dir / "data" / "cache" / "content.bin";
    ContentCopy() { fs::copy(HAULVANE_CONTENT_DIR, content, fs::copy_options::recursive); }

    // A baked cache whose first truck carries a name no JSON load gives, so a test sees where content
    // came from.
    void BakeMarked(std::uint64_t stamp, std::uint64_t hash) const {
        ContentIssues issues;
        LoadedContent marked = LoadContent(content, issues);
        ASSERT_TRUE(issues.empty());
        marked.trucks.at(0).name = kBakedName;
        ASSERT_TRUE(WriteContentCache(BakedCachePath(content), stamp, hash, marked));
    }
};

TEST(CheckedContent, BakedCacheIsBesideTheContentFolder) {
    EXPECT_EQ(BakedCachePath("/opt/share/haulvane/content"),
              fs::path("/opt/share/haulvane/content-baked.bin"));
    EXPECT_EQ(BakedCachePath("/opt/share/haulvane/content/"),
              fs::path("/opt/share/haulvane/content-baked.bin"));
    EXPECT_EQ(BakedCachePath("build/src/./content"), fs::path("build/src/content-baked.bin"));
}

// The baked cache serves a first launch only while it matches this build and these files; otherwise the
// JSON is loaded and checked, and the data folder's cache written, as without one.
TEST(CheckedContent, BakedCacheIsReadOnlyWhenItMatchesTheBuildAndTheFiles) {
    enum class Baked { Matching, OtherBuild, OtherContent, Damaged, Absent };
    const struct {
        const char* name;
        Baked baked;
        bool fromBaked;
    } cases[] = {
        {"matching", Baked::Matching, true},
        {"another build", Baked::OtherBuild, false},
        {"content changed since", Baked::OtherContent, false},
        {"damaged", Baked::Damaged, false},
        {"absent", Baked::Absent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentCopy copy;
        const auto hash = HashContentFiles(copy.content);
        ASSERT_TRUE(hash);
        if (c.baked != Baked::Absent)
            copy.BakeMarked(c.baked == Baked::OtherBuild ? kStamp + 1 : kStamp,
                            c.baked == Baked::OtherContent ? *hash + 1 : *hash);
        if (c.baked == Baked::Damaged) {
            std::fstream file(BakedCachePath(copy.content), std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(-7, std::ios::end);
            file.put('\x5a');
        }
        const CheckedContent checked = LoadCheckedContent(copy.content, copy.dataCache, kStamp);
        EXPECT_TRUE(checked.issues.empty());
        ASSERT_FALSE(checked.content.trucks.empty());
        EXPECT_EQ(checked.content.trucks[0].name == kBakedName, c.fromBaked);
        // A launch served by the baked cache has nothing to add to the data folder.
        EXPECT_EQ(fs::exists(copy.dataCache), !c.fromBaked);
    }
}

TEST(CheckedContent, DataFolderCacheServesWhenTheBakedOneIsStale) {
    const ContentCopy copy;
    const auto hash = HashContentFiles(copy.content);
    ASSERT_TRUE(hash);
    copy.BakeMarked(kStamp + 1, *hash);
    const CheckedContent first = LoadCheckedContent(copy.content, copy.dataCache, kStamp);
    ASSERT_TRUE(fs::exists(copy.dataCache));
    const CheckedContent second = LoadCheckedContent(copy.content, copy.dataCache, kStamp);
    EXPECT_TRUE(second.issues.empty());
    EXPECT_EQ(SerializeContent(second.content), SerializeContent(first.content));
}

TEST(CheckedContent, BakingWritesWhatALaunchReadsAndRefusesBrokenContent) {
    const ContentCopy copy;
    const fs::path baked = BakedCachePath(copy.content);
    std::ostringstream problems;
    ASSERT_TRUE(BakeContentCache(copy.content, baked, kStamp, problems)) << problems.str();
    const CheckedContent launched = LoadCheckedContent(copy.content, copy.dataCache, kStamp);
    EXPECT_FALSE(fs::exists(copy.dataCache)) << "the launch parsed the JSON instead of reading the bake";
    EXPECT_TRUE(launched.issues.empty());

    // Broken content bakes nothing, and the earlier bake goes: it is of content that no longer exists.
    fs::remove(copy.content / "trucks.json");
    EXPECT_FALSE(BakeContentCache(copy.content, baked, kStamp, problems));
    EXPECT_NE(problems.str().find("trucks.json"), std::string::npos) << problems.str();
    EXPECT_FALSE(fs::exists(baked));
    const CheckedContent broken = LoadCheckedContent(copy.content, copy.dataCache, kStamp);
    EXPECT_FALSE(broken.issues.empty());

    // Nor does a game binary without a build id.
    fs::copy(HAULVANE_CONTENT_DIR "/trucks.json", copy.content / "trucks.json");
    EXPECT_FALSE(BakeContentCache(copy.content, baked, 0, problems));
    EXPECT_FALSE(fs::exists(baked));
}

// The baked pictures go into a data folder that has no picture cache of its own or an earlier build's
// (older than the bake), and never over one this build wrote after it.
TEST(BakedPictures, SeedAFirstLaunchsPictureCacheAndReplaceOnlyAnEarlierBuilds) {
    EXPECT_EQ(BakedPicturesPath("/usr/share/haulvane/content"),
              fs::path("/usr/share/haulvane/painted-images-baked.bin"));
    const struct {
        const char* name;
        bool hasBaked;
        const char* cached;  // the data folder's file before the launch, null when absent
        int cachedAge;       // seconds the data folder's file is older than the bake
        const char* after;
    } cases[] = {
        {"first launch", true, nullptr, 0, "baked"},
        {"written by this build after the bake", true, "own", -60, "own"},
        {"an earlier build's, from before the bake", true, "old", 3600, "baked"},
        {"nothing baked", false, nullptr, 0, nullptr},
        {"nothing baked, the data folder has its own", false, "own", 0, "own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir("baked-pictures");
        const fs::path baked = dir / "painted-images-baked.bin";
        const fs::path cache = dir / "data" / "cache" / "painted-images.bin";
        if (c.hasBaked) test::WriteBytes(baked, "baked");
        if (c.cached) {
            fs::create_directories(cache.parent_path());
            test::WriteBytes(cache, c.cached);
            if (c.hasBaked)
                fs::last_write_time(cache, fs::last_write_time(baked) - std::chrono::seconds(c.cachedAge));
        }
        EXPECT_EQ(SeedPictureCache(cache, baked), c.hasBaked && (c.cached == nullptr || c.cachedAge > 0));
        EXPECT_EQ(fs::exists(cache), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(test::ReadBytes(cache), c.after);
        }
        if (c.hasBaked) {
            EXPECT_EQ(test::ReadBytes(baked), "baked");
        }
    }
}

TEST(BuildStamp, ReadsThisProgramsBuildIdAndNothingFromOtherFiles) {
    const std::uint64_t own = ReadBuildStamp("/proc/self/exe");
    EXPECT_NE(own, 0u) << "the test binary was linked without a build id";
    EXPECT_EQ(GameBuildStamp(), own);
    EXPECT_NE(ReadBuildStamp(HAULVANE_BINARY), own);

    const test::TempDir dir("build-stamp");
    std::ifstream self("/proc/self/exe", std::ios::binary);
    std::string head(4096, '\0');
    self.read(head.data(), static_cast<std::streamsize>(head.size()));
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"text", "not a program\n"}, {"empty", ""}, {"cut-off program", head.substr(0, 70)}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::ofstream(dir / f.name, std::ios::binary) << f.bytes;
        EXPECT_EQ(ReadBuildStamp(dir / f.name), 0u);
    }
    EXPECT_EQ(ReadBuildStamp(dir / "missing"), 0u);
}

}  // namespace
}  // namespace hv::content
