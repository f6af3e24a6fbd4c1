/*
 * Runs the push subcommand in-process: refused arguments give 2, an error text and no inbox
 * folder, and a complete send leaves one file that the inbox's own decoder reads back. The refused
 * cases come first, since the folder's absence can only be checked before a message is sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/push_command.h"
#include "engine/messaging/push_inbox.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PushCommandTest, DropsOneMessageIntoTheInboxOrSaysWhatIsMissing) {
    const test::TempDir data("push-send");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::string dir = data.path().string();
    // The first case leaves the body out and the third gives an empty one; both are refused alike.
    for (const Case& c :
         {Case{{"send", "--data-dir", dir, "--title", "T"}, 2}, Case{{"send", "--bogus"}, 2},
          Case{{"send", "--data-dir", dir, "--title", "T", "--body", ""}, 2}, Case{{"list"}, 2}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunPushSubcommand(data.path(), c.args, out, err), c.exitCode) << c.args.back();
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(messaging::PushInbox::Folder(data.path())));

    std::ostringstream out, err;
    // The folder passed as the first argument is empty, so the message can reach the inbox read
    // below only through --data-dir.
    ASSERT_EQ(
        RunPushSubcommand({},
                          {"send", "--data-dir", dir, "--title", "Sale", "--body", "Trucks", "--link",
                           "https://example.org/x", "--store", "UDP", "--udp-store", "HUAWEI", "--opened"},
                          out, err),
        0)
        << err.str();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(messaging::PushInbox::Folder(data.path())))
        files.push_back(entry.path());
    // Stops here on an empty inbox, before files[0] is read.
    ASSERT_EQ(files.size(), 1u);
    std::string error;
    const auto message = messaging::PushInbox::Decode(ReadAll(files[0]), error);
    ASSERT_TRUE(message) << error;
    EXPECT_EQ(message->title, "Sale");
    EXPECT_TRUE(message->notificationOpened);
    // The whole map is compared, so an extra key fails too; --link arrives as url and --udp-store
    // as udp_store.
    EXPECT_EQ(message->data,
              (std::map<std::string, std::string>{
                  {"url", "https://example.org/x"}, {"store", "UDP"}, {"udp_store", "HUAWEI"}}));
}

}  // namespace
}  // namespace hv::app
