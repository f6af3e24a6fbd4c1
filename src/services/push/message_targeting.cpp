/*
 * Decides whether a push message concerns this build. JudgeMessage first asks whether the player
 * opened it, then turns the message data into a target store and portal store, and last compares
 * these with the build. It keeps no state, so the verdict depends only on its two arguments.
 */
#include "services/push/message_targeting.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace hv::services {
namespace {

// The messaging service's names for the store kinds: message data, so byte for byte.
constexpr std::array<std::pair<std::string_view, StoreKind>, 8> kMessageStoreNames{{
    {"NotSpecified", StoreKind::NotSpecified},
    {"GooglePlay", StoreKind::GooglePlay},
    {"AmazonAppStore", StoreKind::AmazonAppStore},
    {"UDP", StoreKind::Portal},
    {"MacAppStore", StoreKind::MacAppStore},
    {"AppleAppStore", StoreKind::AppleAppStore},
    {"WinRT", StoreKind::WinRT},
    {"fake", StoreKind::Fake},
}};

StoreKind ParseMessageStore(std::string_view name) {
    for (const auto& [text, kind] : kMessageStoreNames)
        if (text == name) return kind;
    // An unknown name ends up like a written "NotSpecified", so it can match only a build whose
    // own store is NotSpecified.
    return StoreKind::NotSpecified;
}

// Case as written: the store detection reads its own file's names in any case, a message's are exact.
PortalStore ParseMessagePortalStore(std::string_view name) {
    const PortalStore parsed = ParsePortalStore(name);
    return name == PortalStoreName(parsed) ? parsed : PortalStore::UNKNOWN;
}

bool IsAll(std::string_view text) {
    if (text.size() != 3) return false;
    std::string lower(text);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes outside ASCII.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "all";
}

}  // namespace

MessageVerdict JudgeMessage(const messaging::PushMessage& message, const BuildStore& build) {
    if (!message.notificationOpened) return MessageVerdict::NotOpened;
    StoreKind targetStore = StoreKind::GooglePlay;
    PortalStore targetPortal = PortalStore::UNKNOWN;
    bool everyStore = false;
    if (const auto store = message.data.find("store"); store != message.data.end()) {
        if (IsAll(store->second)) {
            everyStore = true;
        } else {
            targetStore = ParseMessageStore(store->second);
            if (targetStore == StoreKind::Portal)
                if (const auto portal = message.data.find("udp_store"); portal != message.data.end())
                    targetPortal = ParseMessagePortalStore(portal->second);
        }
    }
    if (!everyStore && targetStore != build.store) return MessageVerdict::OtherStore;
    // The portal store counts only on a portal build that was not reached through "all". A "UDP"
    // message without "udp_store" leaves the target UNKNOWN, so a build with a known portal store
    // gets OtherPortalStore.
    if (build.store != StoreKind::Portal || everyStore || build.portalStore == targetPortal)
        return MessageVerdict::ForThisBuild;
    return MessageVerdict::OtherPortalStore;
}

}  // namespace hv::services
