/*
 * Turns the words of the push command into one PushMessage and drops it into a data folder's
 * inbox. Options are read from left to right and the required ones are checked after the loop, so
 * wrong words end the command before PushInbox is asked to write. It returns 0 when the message
 * was sent, 1 when the drop failed and 2 for wrong words.
 */
#include "app/push_command.h"

#include <optional>

#include "engine/messaging/push_inbox.h"

namespace hv::app {
namespace {

constexpr const char* kUsage =
    "usage: haulvane push send --data-dir D --title T --body B [--link URL] [--store S] [--udp-store S] "
    "[--opened]";

}  // namespace

int RunPushSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err) {
    if (args.empty() || args.front() != "send") {
        err << kUsage << "\n";
        return 2;
    }
    std::filesystem::path folder = dataDir;
    // Optional, so the check after the loop can tell an option that was not given.
    std::optional<std::string> title;
    std::optional<std::string> body;
    messaging::PushMessage message;
    message.from = "haulvane push send";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--opened") {
            message.notificationOpened = true;
            continue;
        }
        const bool takesValue = a == "--data-dir" || a == "--title" || a == "--body" || a == "--link" ||
                                a == "--store" || a == "--udp-store";
        if (!takesValue) {
            err << "haulvane push send: unknown option " << a << "\n" << kUsage << "\n";
            return 2;
        }
        // An empty value counts as a missing one. The next word is taken as it stands, so `--title
        // --opened` makes "--opened" the title.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            err << "haulvane push send: " << a << " needs a value\n";
            return 2;
        }
        // Stepping `i` here keeps the loop from reading the value as an option. A repeated option
        // replaces the earlier value.
        const std::string& value = args[++i];
        if (a == "--data-dir")
            folder = value;
        else if (a == "--title")
            title = value;
        else if (a == "--body")
            body = value;
        else if (a == "--link")
            message.data["url"] = value;
        else if (a == "--store")
            message.data["store"] = value;
        else
            message.data["udp_store"] = value;
    }
    if (!title || !body) {
        err << "haulvane push send: --title and --body are needed\n" << kUsage << "\n";
        return 2;
    }
    message.title = *title;
    message.body = *body;
    std::string error;
    const std::optional<std::filesystem::path> file = messaging::PushInbox::Drop(folder, message, error);
    if (!file) {
        err << "haulvane push send: " << error << "\n";
        return 1;
    }
    out << "sent " << file->filename().string() << " to " << messaging::PushInbox::Folder(folder).string()
        << "\n";
    return 0;
}

}  // namespace hv::app
