#include "app/content_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace hv::app {
namespace {

namespace fs = std::filesystem;

// A prefix laid out as a build tree or an install: which of its folders exist decides where the
// content is found.
TEST(ContentLocation, FindsTheContentBesideTheBinaryThenInTheSharedFolder) {
    struct Case {
        const char* name;
        bool beside;           // bin/content
        bool shared;           // share/haulvane/content
        const char* expected;  // relative to the prefix; null: not found
    };
    const Case cases[] = {
        {"build tree", true, false, "bin/content"},
        {"installed", false, true, "share/haulvane/content"},
        {"both: the binary's own wins", true, true, "bin/content"},
        {"neither", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir prefix("content-location");
        fs::create_directories(prefix / "bin");
        if (c.beside) fs::create_directories(prefix / "bin" / "content");
        if (c.shared) fs::create_directories(prefix / "share" / "haulvane" / "content");
        std::string error;
        const auto found = FindContentDir({}, prefix / "bin", error);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found);
            // The message names every place looked at and the way out.
            EXPECT_NE(error.find((prefix / "bin" / "content").string()), std::string::npos) << error;
            EXPECT_NE(error.find((prefix / "share" / "haulvane" / "content").string()), std::string::npos)
                << error;
            EXPECT_NE(error.find("--content-dir"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(found) << error;
            EXPECT_EQ(*found, prefix / c.expected);
        }
    }
}

TEST(ContentLocation, AnExplicitFolderWinsAndMustExist) {
    const test::TempDir prefix("content-location");
    fs::create_directories(prefix / "bin" / "content");
    fs::create_directories(prefix / "mine");
    std::string error;
    EXPECT_EQ(FindContentDir(prefix / "mine", prefix / "bin", error), prefix / "mine");

    // A mistyped --content-dir is an error, not a quiet fall back to other content.
    const auto missing = FindContentDir(prefix / "mnie", prefix / "bin", error);
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("mnie"), std::string::npos) << error;

    std::ofstream(prefix / "file") << "not a folder";
    EXPECT_FALSE(FindContentDir(prefix / "file", prefix / "bin", error));
}

TEST(ContentLocation, AnUnknownBinaryFolderLooksNowhereAndSaysSo) {
    std::string error;
    EXPECT_FALSE(FindContentDir({}, {}, error));
    EXPECT_NE(error.find("--content-dir"), std::string::npos) << error;
}

TEST(ContentLocation, TheRunningBinaryKnowsItsFolder) {
    const fs::path dir = ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace hv::app
