/*
 * Checks which addresses DesktopUrlOpener accepts and that an accepted one reaches the opener
 * command unchanged. The first test runs the address check over a table, then swaps Launch for a
 * recorder so that no program starts. The second lets the opener run a real stub script. The
 * constructor's flag and the address check must both agree before Launch is called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/desktop_url_opener.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

TEST(DesktopUrlOpenerTest, OpensOnlyHttpsAndStoreAddressesAndOnlyWhereAllowed) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://www.haulvane.example/games", true},
        {"https://a.example/x?id=1&ref=push#top", true},  // queries need & and =; no shell reads them
        {"market://details?id=a.b", true},
        {"amzn://apps/android?p=a.b", true},
        {"samsungapps://ProductDetail/a.b", true},
        {"http://a.example/x?id=1", false},  // not encrypted
        {"HTTPS://a.example/", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://a.example/$(reboot)", false},
        {"https://a.example/x;rm -rf ~", false},
        {"https://a.example/x|sh", false},
        {"https://a.example/`id`", false},
        {"https://a.example/x>out", false},
        {"https://a.example/x\nrm", false},
        {"https://a.example/x y", false},
        {"https://a.example/caf\xc3\xa9", false},
        {"--help", false},
        {"", false},
        {"https://a.example/" + std::string(DesktopUrlOpener::kMaxUrlLength, 'a'), false},
        {"https://a.example/" + std::string(DesktopUrlOpener::kMaxUrlLength - 18, 'a'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopUrlOpener::IsOpenableUrl(c.url), c.openable) << c.url;

    std::vector<std::string> launched;
    // With false, even an address that passes the check is refused.
    DesktopUrlOpener headless(false);
    headless.Launch = [&](const std::string& u) {
        launched.push_back(u);
        return true;
    };
    EXPECT_FALSE(headless.OpenUrl("https://www.haulvane.example/games")) << "no browser in this run";
    EXPECT_TRUE(launched.empty());

    DesktopUrlOpener window(true);
    // The recorder writes to the same list for both openers.
    window.Launch = headless.Launch;
    EXPECT_TRUE(window.OpenUrl("https://www.haulvane.example/games"));
    EXPECT_FALSE(window.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(window.IsAllowedUrl("javascript:alert(1)"));
    // A single entry shows that the refused file address never got as far as Launch.
    EXPECT_EQ(launched, std::vector<std::string>{"https://www.haulvane.example/games"});
}

// The opener command gets the address as one argument, byte for byte: a recording stub writes what it
// was given, so a shell splitting or expanding the address would show.
TEST(DesktopUrlOpenerTest, RunsTheConfiguredCommandWithTheAddressAsOneArgument) {
    const test::TempDir scratch{"opener"};
    const std::filesystem::path& dir = scratch.path();
    const std::filesystem::path record = dir / "opened.txt";
    const std::filesystem::path stub = dir / "record-url";
    {
        std::ofstream script(stub);
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << "'\n";
    }
    // The stub needs the execute bit, which a newly written file lacks. The stream was closed by
    // the block above, so the whole script is on disk before it runs.
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);

    DesktopUrlOpener opener(true, {stub.string()});
    // In a shell, & would end the command, and ? and * could expand to file names.
    const std::string url = "https://a.example/p?id=1&ref=push*#x";
    ASSERT_TRUE(opener.OpenUrl(url));
    std::string recorded;
    // Gives up after 500 tries of 10 ms, about five seconds. Until the record file exists, getline
    // reads nothing and the loop goes on.
    for (int i = 0; i < 500 && recorded.empty(); ++i) {  // the stub runs on its own; wait for its line
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::getline(in, recorded);
    }
    EXPECT_EQ(recorded, "1|" + url);

    DesktopUrlOpener missing(true, {(dir / "no-such-opener").string()});
    EXPECT_FALSE(missing.OpenUrl(url)) << "a command that cannot start is reported, not taken as opened";
}

}  // namespace
}  // namespace hv
