#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

struct PngFileWrite : ::testing::Test {
    test::TempDir dir{"png-write"};
    Image picture{4, 3};
};

TEST_F(PngFileWrite, AMissingFolderIsAnErrorAndIsNotCreated) {
    EXPECT_FALSE(SavePng(dir / "no" / "such" / "shot.png", picture));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(PngFileWrite, AFailedWriteLeavesWhatWasThereAndNoPartialFile) {
    // A folder in the picture's place: the write cannot replace it.
    std::filesystem::create_directories(dir / "shot.png" / "keep");
    EXPECT_FALSE(SavePng(dir / "shot.png", picture));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png" / "keep"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.partial"));

    // A good write replaces an older picture whole.
    std::ofstream(dir / "old.png") << "older picture";
    ASSERT_TRUE(SavePng(dir / "old.png", picture));
    EXPECT_TRUE(LoadPng(dir / "old.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "old.png.partial"));
}

}  // namespace
}  // namespace hv
