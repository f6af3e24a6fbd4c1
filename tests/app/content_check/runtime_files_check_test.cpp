/*
 * Breaks a scratch copy of the shipped content one file at a time and expects the content check to
 * report each break against the right file and path. Every case restores the copy, then overwrites
 * or removes one file and runs a check on the folder. The first test goes through RunContentCheck
 * and reads its return code and printed text, while the second calls narrower checks and looks at
 * the collected issues. Edits stay on disk until the next FreshCopy, so a case that skips it
 * inherits the previous damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/content_check/content_check.h"
#include "app/content_check/runtime_files_check.h"
#include "support/temp_dir.h"

namespace hv::content {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content in a scratch folder, so one file can be broken at a time.
struct RunTimeFiles : ::testing::Test {
    hv::test::TempDir scratch{"content"};
    // Must stay below scratch: members are initialised in declaration order and this one reads it.
    fs::path dir = scratch / "content";
    void SetUp() override { FreshCopy(); }
    // Puts back the shipped content for the next case, whatever the last one broke.
    void FreshCopy() const {
        // Clearing first drops any file a case added, and the copy below would fail on files that
        // already exist. Removing a folder that is not there is no error, so the first call from
        // SetUp works too.
        fs::remove_all(dir);
        fs::copy(HAULVANE_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    void Write(const std::string& file, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a check reads it.
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Listed(const ContentIssues& issues) {
        std::ostringstream out;
        issues.Print(out);
        return out.str();
    }
};

TEST_F(RunTimeFiles, EachBrokenFileIsReportedWithItsFileAndPath) {
    struct Case {
        const char* file;
        const char* text;
        // Matched as a substring, so an entry that stops after the path, like "iterationLimit: ",
        // leaves the wording of the message free.
        const char* expected;  // "file: path: ..." as printed
    };
    const Case cases[] = {
        {"settings/save_codec.json", R"({"encryptionKey": "", "iterationLimit": 500})",
         "settings/save_codec.json: encryptionKey: the encryption key is empty"},
        {"settings/save_codec.json", R"({"encryptionKey": "k", "iterationLimit": 0})",
         "settings/save_codec.json: iterationLimit: "},
        {"settings/save_codec.json", R"({"encryptionKey": "k"})",
         "settings/save_codec.json: iterationLimit: "},
        {"settings/save_codec.json", "{", "settings/save_codec.json: $: not valid JSON"},
        {"controls/bindings.json", R"({"bindings": [{"name": "btn_nothing"}]})",
         "controls/bindings.json: bindings[0]: \"btn_nothing\" is not an input the game reads"},
        {"controls/bindings.json", R"({"bindings": [{"name": "btn_select", "keyboard": 3}]})",
         "controls/bindings.json: bindings[0].keyboard: (btn_select)"},
        {"controls/bindings.json", "[", "controls/bindings.json: $: not valid JSON"},
        {"hud/hud_layout.json", R"({"widgets": {"speedPanel": {"size": [1]}}})",
         "hud/hud_layout.json: widgets.speedPanel.size: "},
        {"hud/hud_layout.json", R"({"matchWidthOrHeight": 3})", "hud/hud_layout.json: matchWidthOrHeight: "},
        {"screens/pause.json", "{}", "screens/pause.json: "},
        {"sounds/explosion.wav", "RIFF but not really", "sounds/explosion.wav: $: cannot be decoded"},
        {"sounds/extra_clip.wav", "", "sounds/extra_clip.wav: $: cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FreshCopy();
        Write(c.file, c.text);
        std::ostringstream out;
        EXPECT_EQ(RunContentCheck(dir, out), 1);
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("content INVALID"), std::string::npos);
    }
}

TEST_F(RunTimeFiles, MissingFilesAreProblems) {
    for (const char* file : {"settings/save_codec.json", "controls/bindings.json", "hud/hud_layout.json",
                             "sounds/menu_music.wav"}) {
        SCOPED_TRACE(file);
        FreshCopy();
        fs::remove(dir / file);
        ContentIssues issues;
        CheckRunTimeFiles(dir, issues);
        const auto& all = issues.all();
        // Exactly one issue per missing file: it may be neither passed over nor reported twice.
        EXPECT_EQ(
            std::count_if(all.begin(), all.end(), [&](const ContentIssue& i) { return i.file == file; }), 1)
            << Listed(issues);
    }
    fs::remove_all(dir / "screens");
    ContentIssues issues;
    CheckScreenFiles(dir, issues);
    EXPECT_TRUE(issues.Contains("no file defines the screen \"Menu\"")) << Listed(issues);
}

}  // namespace
}  // namespace hv::content
