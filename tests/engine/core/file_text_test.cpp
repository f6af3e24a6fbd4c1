/*
 * Writes and reads real files in a temporary folder to check that a replacement is all or nothing.
 * After a success the target holds the new bytes, and after a failure the old content is still
 * there. In both cases the scratch file must be gone and a failure must give a reason.
 */
#include "engine/core/file_text.h"

#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

TEST(WriteFileAtomically, ReplacesTheOldFileWholeAndLeavesNoScratch) {
    test::TempDir dir("atomic");
    const auto file = dir / "picture.png";
    test::WriteBytes(file, "old picture");
    // The length is 3 + 1 + 5. Without it the string would end at the embedded zero and the test
    // would prove nothing about binary data.
    const std::string bytes("new\0bytes", 9);  // binary data survives, embedded zero included
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(file, bytes, &reason)) << reason;
    EXPECT_EQ(ReadFileText(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "picture.png.partial"));

    // The fourth argument names the scratch file, in place of the target's name with ".partial"
    // added.
    const auto hidden = dir / ".picture.tmp";
    ASSERT_TRUE(WriteFileAtomically(file, "third", &reason, hidden)) << reason;
    EXPECT_EQ(ReadFileText(file), "third");
    EXPECT_FALSE(std::filesystem::exists(hidden));
}

TEST(WriteFileAtomically, FailureSaysWhyAndKeepsTheOldFile) {
    test::TempDir dir("atomic");
    std::string reason;
    // No such folder: nothing is made on the way.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "file", "x", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // A folder in the target's place cannot be renamed over: the folder stays, the scratch goes.
    std::filesystem::create_directory(dir / "taken");
    test::WriteBytes(dir / "taken" / "inside", "kept");
    // Emptied so that the reason from the first failure cannot pass for one from the second.
    reason.clear();
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "x", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadFileText(dir / "taken" / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.partial"));
}

TEST(ReadFileText, MissingFileSaysWhy) {
    test::TempDir dir("atomic");
    std::string reason;
    EXPECT_FALSE(ReadFileText(dir / "nothing", &reason));
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

}  // namespace
}  // namespace hv
