/*
 * Covers the hidden developer tools: the password file, the prompt that asks for a password, and
 * the debug console. Passwords are kept as salted hashes grouped by command, and checking an entry
 * yields the command to run or none. The prompt opens after a run of taps, passes the entry to
 * that check and answers through the message popup. The console opens by a tap code of its own and
 * hands a file path to a capture callback. A last test reads the built game binary for words that
 * must not be in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/ui/ui_graphic.h"
#include "hud/messages/message_popup_manager.h"
#include "services/debug_console/debug_console.h"
#include "services/debug_console/developer_passwords.h"
#include "services/debug_console/developer_prompt.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/temp_dir.h"

namespace hv::debug_console {
namespace {

// Replaces any earlier content, and the temporary stream is closed on return, so a Load straight
// afterwards sees the whole text.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(DeveloperPasswords, OnlyTheSaltedHashesInTheDataFolderAreAccepted) {
    test::TempDir dir("devpass");
    // No file: nothing is a password.
    EXPECT_EQ(DeveloperPasswords::Load(dir.path()).Check("anything"), DeveloperCommand::None);
    EXPECT_TRUE(DeveloperPasswords::Load(dir.path()).empty());

    const std::string suite = DeveloperPasswords::Hash("amber lantern");
    const std::string fresh = DeveloperPasswords::Hash("quiet harbour");
    ASSERT_TRUE(suite.starts_with("$y$"));
    // Because two hashes of one text differ, an entry cannot be checked by hashing it afresh and
    // comparing; the salt has to come from the stored hash.
    EXPECT_NE(suite, DeveloperPasswords::Hash("amber lantern"));  // a fresh salt each time
    // Each command name maps to an array, so one command can have several hashes. An entry in a
    // refused form does not spoil the good one next to it.
    Write(dir.path() / DeveloperPasswords::kFileName,
          R"({"test-suite": [")" + suite + R"("], "fresh-start": [")" + fresh + R"(", "abgOeLfPimXQo"]})");
    const DeveloperPasswords passwords = DeveloperPasswords::Load(dir.path());
    struct Case {
        const char* entry;
        DeveloperCommand expected;
    };
    // The near misses are one letter short, empty, and different in case. Empty braces give the
    // enum's zero value, so these rows rely on that being the result for no match.
    for (const Case c : {Case{"amber lantern", DeveloperCommand::TestSuite},
                         Case{"quiet harbour", DeveloperCommand::FreshStart}, Case{"amber lanter", {}},
                         Case{"", {}}, Case{"Quiet harbour", {}},
                         // the old DES form in the file is refused, so its password opens nothing
                         Case{"test", {}}})
        EXPECT_EQ(passwords.Check(c.entry), c.expected) << c.entry;

    // A file that cannot be parsed gives an empty set, the same as no file at all.
    Write(dir.path() / DeveloperPasswords::kFileName, "{ not json");
    EXPECT_TRUE(DeveloperPasswords::Load(dir.path()).empty());
}

// Build must run before Taps or any use of the pointers, which are null until then. It is not done
// in a constructor because each test brings its own passwords.
struct Prompt : ::testing::Test {
    World world;
    hv::test::FakeAdManager ads;
    ScopedInstance<core::AdManagerSeam> adsScope{&ads};
    MemoryPreferenceStore prefs;
    ScopedInstance<PreferenceStore> prefsScope{&prefs};
    hud::MessagePopupManager* popup = nullptr;
    ui::UiLabel* title = nullptr;
    DeveloperPrompt* prompt = nullptr;

    void Build(DeveloperPasswords passwords) {
        popup = &world.CreateObject("popup").AddComponent<hud::MessagePopupManager>();
        popup->container = &world.CreateObject("box");
        // The box starts inactive, the state of a popup that has not been shown yet.
        popup->container->SetActive(false);
        title = popup->titleLabel = &world.CreateObject("title").AddComponent<ui::UiLabel>();
        prompt = &world.CreateObject("prompt").AddComponent<DeveloperPrompt>();
        prompt->Configure(std::move(passwords));
    }
    void Taps(int n) {
        for (int i = 0; i < n; ++i) prompt->OnClick();
    }
};

TEST_F(Prompt, TwentyTapsAskAndMoreThanThreeWrongEntriesLockItForTheRun) {
    Build({});  // no settings file: every entry is wrong
    // The nineteenth tap still does nothing; the twentieth opens the entry and sets the count back
    // to zero, so asking again takes twenty more.
    Taps(19);
    EXPECT_FALSE(prompt->isEntryOpen());
    Taps(1);
    EXPECT_TRUE(prompt->isEntryOpen());
    EXPECT_EQ(prompt->totalTaps(), 0);
    prompt->SubmitEntry("guess");
    EXPECT_EQ(prompt->passwordAttempts(), 1);
    prompt->SubmitEntry("again without asking");  // the prompt is closed: nothing counts
    EXPECT_EQ(prompt->passwordAttempts(), 1);
    // One wrong entry is already counted. The third round opens with three counted, which is still
    // allowed, and its wrong entry makes four, the first number above the limit.
    for (int i = 0; i < 3; ++i) {
        Taps(20);
        ASSERT_TRUE(prompt->isEntryOpen());
        prompt->SubmitEntry("guess");
    }
    EXPECT_EQ(prompt->passwordAttempts(), 4);
    // With four counted, the same twenty taps bring up the refusal popup instead of the entry.
    Taps(20);
    EXPECT_FALSE(prompt->isEntryOpen());
    EXPECT_TRUE(popup->IsPopupVisible());
    EXPECT_EQ(title->text(), "Too many incorrect passwords!");
}

TEST_F(Prompt, RightPasswordsRunTheirCommands) {
    std::vector<std::string> problems;
    // Parse works on text directly and puts what it objects to in the list, so this test needs no
    // file.
    Build(DeveloperPasswords::Parse(R"({"test-suite": [")" + DeveloperPasswords::Hash("amber lantern") +
                                        R"("], "fresh-start": [")" +
                                        DeveloperPasswords::Hash("quiet harbour") + R"("]})",
                                    problems));
    ASSERT_TRUE(problems.empty());
    Taps(20);
    prompt->SubmitEntry("amber lantern");
    EXPECT_EQ(ads.destroyed, 1);
    EXPECT_EQ(title->text(), "Test Suite Opened?");
    popup->OnYesClick();

    // A marker in the store that the prompt reaches through prefsScope; the fresh start has to
    // remove it.
    prefs.SetInt("Currency", 900);
    // The quit request is static and outlives the fixture, so it is cleared here and again below
    // to keep it out of other tests.
    Application::ResetQuit();
    Taps(20);
    prompt->SubmitEntry("quiet harbour");
    EXPECT_FALSE(prefs.HasKey("Currency"));
    EXPECT_FALSE(Application::QuitRequested());  // only the popup's "Close app" quits
    popup->OnYesClick();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    // Two accepted entries leave the count at zero: only wrong ones are counted.
    EXPECT_EQ(prompt->passwordAttempts(), 0);
}

TEST(DebugConsole, TheTapCodeOpensItAndItsPictureGoesToTheDataFolder) {
    test::TempDir dir("console");
    World world;
    auto& console = world.CreateObject("console").AddComponent<DebugConsole>();
    std::filesystem::path written;
    // Stands in for the real capture: it notes the path it is given and reports success without
    // writing a picture.
    console.Configure(LoggerSettings{}, dir.path(), [&](const std::filesystem::path& file) {
        written = file;
        return true;
    });
    EXPECT_FALSE(console.isVisible());
    for (char d : TapCode::kUnlockSequence) {
        // Turns each digit into a tap on a 1000 x 800 screen, with a choosing x and b choosing y:
        // 1 gives (700, 10), 3 gives (700, 500), 4 gives (10, 500), and any other digit (10, 10).
        const bool a = d == '1' || d == '3', b = d == '3' || d == '4';
        console.PointerReleased(a ? 700.0f : 10.0f, b ? 500.0f : 10.0f, 1000.0f, 800.0f);
    }
    EXPECT_TRUE(console.isVisible());
    const std::filesystem::path file = console.TakeScreenshot();
    // The path returned to the caller has to be the very one the callback received.
    EXPECT_EQ(file, written);
    EXPECT_EQ(file.parent_path(), dir.path());
    EXPECT_TRUE(file.filename().string().starts_with("DebugLogger_"));
    console.Close();
    EXPECT_FALSE(console.isVisible());
}

// The developer words of the old design must not ship: the game binary is searched for them (spelt
// here in pieces so this test's own binary does not carry them either).
TEST(DeveloperPasswords, NeitherOldDeveloperWordIsInTheGame) {
    // Binary mode keeps the bytes unchanged, with no newline translation on platforms that do it.
    std::ifstream in(HAULVANE_BINARY, std::ios::binary);
    ASSERT_TRUE(in) << HAULVANE_BINARY;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty or nearly empty read would let the searches below succeed without having looked at
    // anything.
    ASSERT_GT(bytes.size(), 1000u);
    for (const std::string& word : {std::string("58") + "kiwies", std::string("wipe") + "slate"})
        EXPECT_EQ(bytes.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace hv::debug_console
