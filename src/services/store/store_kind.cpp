/*
 * Converts between the store enumerations and their texts, and picks the store name a player
 * reads. The settings' target becomes a StoreKind through StoreKindFor, the portal file's text
 * becomes a PortalStore through ParsePortalStore, and CleanStoreName combines the two into a
 * display name. The functions work only on their arguments and the constant tables, some of which
 * are indexed by enumerator value, so a table and its enumeration have to change together.
 */
#include "services/store/store_kind.h"

#include <array>
#include <cctype>
#include <utility>

namespace hv::services {
namespace {

// Searched in both directions, by ParseTargetStore and TargetStoreName, so its order does not
// matter.
constexpr std::array<std::pair<const char*, TargetStore>, 4> kTargetNames{{
    {"GooglePlay", TargetStore::GooglePlay},
    {"AmazonAppStore", TargetStore::AmazonAppStore},
    {"Portal", TargetStore::Portal},
    {"NotSpecified", TargetStore::NotSpecified},
}};

// Indexed by the numeric value of StoreKind: the order must follow the enumeration, or
// StoreKindName returns another kind's name.
constexpr std::array<const char*, 8> kKindNames{"NotSpecified", "GooglePlay",    "AmazonAppStore", "Portal",
                                                "MacAppStore",  "AppleAppStore", "WinRT",          "fake"};

// The position is the PortalStore value, and ParsePortalStore casts it straight back, so HUAWEI
// must stay at index 10. Entries must be upper case, because the searched name is upper-cased
// before it is compared.
constexpr std::array<const char*, 17> kPortalNames{"UNKNOWN",       "UDPSANDBOX",  "SAMSUNGGALAXYSTORE",
                                                   "QOOAPP",        "ONESTORE",    "APPTUTTI",
                                                   "HTC",           "XIAOMI",      "XIAOMISTORE",
                                                   "XIAOMISTORECN", "HUAWEI",      "TPAY",
                                                   "UPTODOWN",      "LEGIONREALM", "SHAREIT",
                                                   "JIOGAMESSTORE", "JIO"};

// Display names of the portal stores that have one; null where the generic rule applies.
const char* PortalDisplayName(PortalStore store) {
    switch (store) {
        case PortalStore::UDPSANDBOX:
            return "UDP Sandbox";
        case PortalStore::SAMSUNGGALAXYSTORE:
            return "Galaxy Store";
        case PortalStore::QOOAPP:
            return "QooApp Game Store";
        case PortalStore::ONESTORE:
            return "OneStore";
        case PortalStore::APPTUTTI:
            return "APPTUTTi Store";
        case PortalStore::HTC:
            return "Viveport Store";
        case PortalStore::XIAOMI:
        case PortalStore::XIAOMISTORE:
        case PortalStore::XIAOMISTORECN:
            return "Mi GetApps Store";
        case PortalStore::HUAWEI:
            return "Huawei AppGallery Store";
        case PortalStore::TPAY:
            return "TPay Mobile Store";
        case PortalStore::UPTODOWN:
            return "Uptodown Store";
        case PortalStore::LEGIONREALM:
            return "Legion Realm Store";
        case PortalStore::JIOGAMESSTORE:
        case PortalStore::JIO:
            return "Jio Games Store";
        // Both end in null, which sends CleanStoreName to its generic or title-case wording.
        case PortalStore::UNKNOWN:
        case PortalStore::SHAREIT:
            break;
    }
    return nullptr;
}

// Lower case, then each word's first letter upper case: "SHAREIT" -> "Shareit", "NotSpecified" ->
// "Notspecified".
std::string TitleCase(std::string_view name) {
    std::string out;
    bool wordStart = true;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        // Any character that is neither letter nor digit starts a new word: "MY STORE" becomes "My
        // Store", while "A1B" becomes "A1b".
        wordStart = !std::isalnum(u);
    }
    return out;
}

}  // namespace

StoreKind StoreKindFor(TargetStore target) {
    switch (target) {
        case TargetStore::Portal:
            return StoreKind::Portal;
        case TargetStore::AmazonAppStore:
            return StoreKind::AmazonAppStore;
        case TargetStore::GooglePlay:
        case TargetStore::NotSpecified:
            break;
    }
    // Standing after the switch, this also answers for a value outside the enumeration.
    return StoreKind::GooglePlay;
}

std::optional<TargetStore> ParseTargetStore(std::string_view name) {
    // The match is exact, letter case included: "Portal" is found, "portal" gives nothing.
    for (const auto& [text, target] : kTargetNames)
        if (name == text) return target;
    return std::nullopt;
}

const char* TargetStoreName(TargetStore target) {
    for (const auto& [text, t] : kTargetNames)
        if (t == target) return text;
    return "?";
}

const char* StoreKindName(StoreKind kind) {
    // A negative value turns into a very large std::size_t, so the single comparison below guards
    // both ends of the table.
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "?";
}

PortalStore ParsePortalStore(std::string_view name) {
    std::string upper;
    for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For example "Huawei" is now "HUAWEI", matches at index 10 and returns PortalStore::HUAWEI.
    // An empty text equals no entry and falls through to UNKNOWN.
    for (std::size_t i = 0; i < kPortalNames.size(); ++i)
        if (upper == kPortalNames[i]) return static_cast<PortalStore>(i);
    return PortalStore::UNKNOWN;
}

const char* PortalStoreName(PortalStore store) {
    const auto i = static_cast<std::size_t>(store);
    return i < kPortalNames.size() ? kPortalNames[i] : "UNKNOWN";
}

std::string CleanStoreName(StoreKind kind, PortalStore portal, bool useGenericIfUnknown) {
    const char* name = nullptr;
    switch (kind) {
        case StoreKind::GooglePlay:
            name = "Google Play Store";
            break;
        case StoreKind::AmazonAppStore:
            name = "Amazon App Store";
            break;
        case StoreKind::Portal:
            name = PortalDisplayName(portal);
            // Returns here rather than at the end, because the fallback must use the portal
            // store's name and not the kind's: SHAREIT gives "Shareit", where the last line would
            // give "Portal".
            if (name == nullptr)
                return useGenericIfUnknown ? "app store" : TitleCase(PortalStoreName(portal));
            break;
        case StoreKind::MacAppStore:
            name = "Mac App Store";
            break;
        case StoreKind::AppleAppStore:
            name = "Apple App Store";
            break;
        case StoreKind::WinRT:
            name = "Windows Store";
            break;
        case StoreKind::NotSpecified:
        case StoreKind::Fake:
            break;
    }
    if (name != nullptr) return name;
    // Reached by NotSpecified and Fake, which without the generic wording read "Notspecified" and
    // "Fake".
    return useGenericIfUnknown ? "app store" : TitleCase(StoreKindName(kind));
}

}  // namespace hv::services
