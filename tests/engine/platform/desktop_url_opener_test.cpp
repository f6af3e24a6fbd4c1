#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/desktop_url_opener.h"

namespace hv {
namespace {

TEST(DesktopUrlOpenerTest, OpensOnlyStoreAndWebAddressesAndOnlyWhereAllowed) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case c :
         {Case{"https://www.haulvane.example/games", true}, Case{"http://a.example/x?id=1", true},
          Case{"market://details?id=a.b", true}, Case{"file:///etc/passwd", false},
          Case{"https://a.example/$(reboot) x", false}, Case{"--help", false}, Case{"", false}})
        EXPECT_EQ(DesktopUrlOpener::IsOpenableUrl(c.url), c.openable) << c.url;

    std::vector<std::string> launched;
    DesktopUrlOpener headless(false);
    headless.Launch = [&](const std::string& u) {
        launched.push_back(u);
        return true;
    };
    EXPECT_FALSE(headless.OpenUrl("https://www.haulvane.example/games")) << "no browser in this run";
    EXPECT_TRUE(launched.empty());

    DesktopUrlOpener window(true);
    window.Launch = headless.Launch;
    EXPECT_TRUE(window.OpenUrl("https://www.haulvane.example/games"));
    EXPECT_FALSE(window.OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(launched, std::vector<std::string>{"https://www.haulvane.example/games"});
}

}  // namespace
}  // namespace hv
