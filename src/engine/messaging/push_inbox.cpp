/*
 * Turns push messages into JSON files and back, and puts them in a folder for a reader to pick up.
 * Drop creates the folder, builds a unique name and writes Encode's text there in one step; Decode
 * is the inverse that a reader applies to a file's text. Decode accepts absent fields but refuses
 * wrong types, and a refused text or failed write comes back as an empty optional with the reason
 * in `error`.
 */
#include "engine/messaging/push_inbox.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"

namespace hv::messaging {
namespace {

using Json = nlohmann::json;

// An absent key is a success and leaves `out` as it was, so only a value of the wrong type fails:
// a title of 5 gives the error "title" is not a text.
bool ReadText(const Json& object, const char* key, std::string& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = fmt::format("\"{}\" is not a text", key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::filesystem::path PushInbox::Folder(const std::filesystem::path& dataDir) {
    return dataDir / "push" / "inbox";
}

std::filesystem::path PushInbox::RejectedFolder(const std::filesystem::path& dataDir) {
    return dataDir / "push" / "rejected";
}

std::string PushInbox::Encode(const PushMessage& message) {
    // Starts as an explicit object so a message without data is written as {} and not as null,
    // which Decode would refuse.
    Json data = Json::object();
    for (const auto& [key, value] : message.data) data[key] = value;
    return Json{{"from", message.from},
                {"title", message.title},
                {"body", message.body},
                {"openedFromTray", message.notificationOpened},
                {"data", data}}
        .dump(2);
}

std::optional<PushMessage> PushInbox::Decode(std::string_view text, std::string& error) {
    // The false argument turns exceptions off: malformed text gives a discarded value, tested
    // next.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    if (!ReadText(root, "from", message.from, error) || !ReadText(root, "title", message.title, error) ||
        !ReadText(root, "body", message.body, error))
        return std::nullopt;
    if (const auto opened = root.find("openedFromTray"); opened != root.end()) {
        if (!opened->is_boolean()) {
            error = "\"openedFromTray\" is not true or false";
            return std::nullopt;
        }
        message.notificationOpened = opened->get<bool>();
    }
    if (const auto data = root.find("data"); data != root.end()) {
        if (!data->is_object()) {
            error = "\"data\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : data->items()) {
            if (!value.is_string()) {
                error = fmt::format("data \"{}\" is not a text", key);
                return std::nullopt;
            }
            message.data[key] = value.get<std::string>();
        }
    }
    return message;
}

std::optional<std::filesystem::path> PushInbox::Drop(const std::filesystem::path& dataDir,
                                                     const PushMessage& message, std::string& error) {
    const std::filesystem::path folder = Folder(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = fmt::format("cannot make {}: {}", folder.string(), ec.message());
        return std::nullopt;
    }
    // Named by the time it was sent, so the game reads messages in the order they came.
    static std::atomic<unsigned> sequence{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Padding the nanoseconds to 20 digits makes text order equal time order; the process id and
    // counter keep names apart when two sends share a clock reading.
    const std::string name =
        fmt::format("{:020}-{}-{}", std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                    static_cast<long>(getpid()), sequence++);
    // The leading dot and the .tmp ending keep the inbox reader from picking the file up early;
    // using the same folder keeps the rename on one filesystem.
    const std::filesystem::path hidden = folder / ("." + name + ".tmp");
    const std::filesystem::path target = folder / (name + ".json");
    std::string reason;
    if (!WriteFileAtomically(target, Encode(message), &reason, hidden)) {
        error = fmt::format("cannot put the message into {}: {}", folder.string(), reason);
        return std::nullopt;
    }
    return target;
}

}  // namespace hv::messaging
