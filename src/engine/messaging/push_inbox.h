#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/messaging/messaging_sdk.h"

namespace hv::messaging {

// The desktop's push source: a folder in the data folder where `haulvane push send` drops one JSON
// file per message. A file is written under a hidden name and renamed into place, so a reader never
// sees half of one.
//
//   {"from": "...", "title": "...", "body": "...", "openedFromTray": true,
//    "data": {"url": "https://...", "store": "all"}}
struct PushInbox {
    // A message file larger than this is refused unread: no notification carries that much.
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;

    static std::filesystem::path Folder(const std::filesystem::path& dataDir);
    // Where files that are not messages are moved, so nothing dropped in the inbox is lost unseen.
    static std::filesystem::path RejectedFolder(const std::filesystem::path& dataDir);

    static std::string Encode(const PushMessage& message);
    // Nothing, with `error` saying why, when the text is not a message.
    static std::optional<PushMessage> Decode(std::string_view text, std::string& error);

    // Writes the message into the inbox atomically; the file's path, or nothing with `error`.
    static std::optional<std::filesystem::path> Drop(const std::filesystem::path& dataDir,
                                                     const PushMessage& message, std::string& error);
};

}  // namespace hv::messaging
