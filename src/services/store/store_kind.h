#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv::services {

// The store a build is set up for, as its settings name it.
enum class TargetStore { GooglePlay = 0, AmazonAppStore = 1, Portal = 2, NotSpecified = 3 };

// The store kind the rest of the game compares against (ad configuration, house-ad catalogue, store
// links). A desktop build answers GooglePlay, AmazonAppStore or Portal only; the others complete the
// set the display names cover.
enum class StoreKind {
    NotSpecified = 0,
    GooglePlay = 1,
    AmazonAppStore = 2,
    Portal = 3,
    MacAppStore = 4,
    AppleAppStore = 5,
    WinRT = 6,
    Fake = 7,
};

// The stores a distribution portal serves, named as the portal's store-information file names them.
enum class PortalStore {
    UNKNOWN = 0,
    UDPSANDBOX = 1,
    SAMSUNGGALAXYSTORE = 2,
    QOOAPP = 3,
    ONESTORE = 4,
    APPTUTTI = 5,
    HTC = 6,
    XIAOMI = 7,
    XIAOMISTORE = 8,
    XIAOMISTORECN = 9,
    HUAWEI = 10,
    TPAY = 11,
    UPTODOWN = 12,
    LEGIONREALM = 13,
    SHAREIT = 14,
    JIOGAMESSTORE = 15,
    JIO = 16,
};

// Not specified counts as Google Play; a portal build is a Portal store kind.
StoreKind StoreKindFor(TargetStore target);

// The settings' names: "GooglePlay", "AmazonAppStore", "Portal", "NotSpecified".
std::optional<TargetStore> ParseTargetStore(std::string_view name);
const char* TargetStoreName(TargetStore target);

// The store kind's own name ("GooglePlay", "AmazonAppStore", ...), as the launch report sends it.
const char* StoreKindName(StoreKind kind);

// A portal store's name as the file gives it, in any letter case ("huawei" is HUAWEI); anything else,
// the empty text included, is UNKNOWN.
PortalStore ParsePortalStore(std::string_view name);
const char* PortalStoreName(PortalStore store);

// The name a player reads ("Google Play Store", "Huawei AppGallery Store"). A store without one of its
// own is "app store" with `useGenericIfUnknown`, else its enumeration name in title case ("Shareit").
std::string CleanStoreName(StoreKind kind, PortalStore portal, bool useGenericIfUnknown);

}  // namespace hv::services
