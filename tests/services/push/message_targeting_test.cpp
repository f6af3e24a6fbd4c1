/*
 * Runs JudgeMessage over a table of messages and builds and compares each verdict with the one
 * expected. A row gives the message's data, whether the player opened it from the tray and the
 * store of the build; the loop turns the first two into a PushMessage. Rows share nothing but the
 * three named builds, so they can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "services/push/message_targeting.h"

namespace hv::services {
namespace {

TEST(MessageTargetingTest, AcceptsOnlyTrayOpenedMessagesForThisBuildsStore) {
    // Google Play and Amazon are told apart by StoreKind alone. A portal build also needs its
    // PortalStore, because every portal build has the same kind.
    const BuildStore googlePlay{StoreKind::GooglePlay, PortalStore::UNKNOWN};
    const BuildStore galaxy{StoreKind::Portal, PortalStore::SAMSUNGGALAXYSTORE};
    const BuildStore amazon{StoreKind::AmazonAppStore, PortalStore::UNKNOWN};
    struct Case {
        const char* name;
        std::map<std::string, std::string> data;
        // The one row with false carries "all", which suits any build, so its NotOpened verdict
        // can only come from this flag.
        bool opened;
        BuildStore build;
        MessageVerdict verdict;
    };
    const Case cases[] = {
        {"ALL in capitals, every build",
         {{"store", "ALL"}, {"url", "https://x"}},
         true,
         galaxy,
         MessageVerdict::ForThisBuild},
        {"all on Amazon", {{"store", "all"}}, true, amazon, MessageVerdict::ForThisBuild},
        {"not opened from the tray", {{"store", "all"}}, false, googlePlay, MessageVerdict::NotOpened},
        {"another portal store",
         {{"store", "UDP"}, {"udp_store", "HUAWEI"}},
         true,
         galaxy,
         MessageVerdict::OtherPortalStore},
        {"this portal store",
         {{"store", "UDP"}, {"udp_store", "SAMSUNGGALAXYSTORE"}},
         true,
         galaxy,
         MessageVerdict::ForThisBuild},
        {"portal name is case-sensitive",
         {{"store", "UDP"}, {"udp_store", "samsunggalaxystore"}},
         true,
         galaxy,
         MessageVerdict::OtherPortalStore},
        {"unknown portal store on a portal build without one",
         {{"store", "UDP"}, {"udp_store", "NOPE"}},
         true,
         BuildStore{StoreKind::Portal, PortalStore::UNKNOWN},
         MessageVerdict::ForThisBuild},
        {"the service's name for the portal stores",
         {{"store", "Portal"}},
         true,
         galaxy,
         MessageVerdict::OtherStore},
        {"lower-case store name does not parse",
         {{"store", "googleplay"}},
         true,
         googlePlay,
         MessageVerdict::OtherStore},
        {"no store: Google Play builds", {}, true, googlePlay, MessageVerdict::ForThisBuild},
        {"no store on Amazon", {}, true, amazon, MessageVerdict::OtherStore},
        {"no store on a portal build", {}, true, galaxy, MessageVerdict::OtherStore},
        {"named store", {{"store", "AmazonAppStore"}}, true, amazon, MessageVerdict::ForThisBuild},
    };
    for (const Case& c : cases) {
        messaging::PushMessage message;
        message.data = c.data;
        message.notificationOpened = c.opened;
        // The name tells which row failed, and EXPECT lets the rows after it still run.
        EXPECT_EQ(JudgeMessage(message, c.build), c.verdict) << c.name;
    }
}

}  // namespace
}  // namespace hv::services
