#pragma once

#include "engine/messaging/messaging_sdk.h"
#include "services/store/store_kind.h"

namespace hv::services {

// The store this build was made for, as the store detection answers it.
struct BuildStore {
    StoreKind store = StoreKind::GooglePlay;
    PortalStore portalStore = PortalStore::UNKNOWN;
};

// What the game does with a push message: nothing unless the player opened it from the notification
// tray and it is meant for this build's store (and, on a portal build, its portal store).
enum class MessageVerdict { NotOpened, OtherStore, OtherPortalStore, ForThisBuild };

// Message data "store" names a store kind as the messaging service writes it ("GooglePlay",
// "AmazonAppStore", "UDP" for the portal stores, ...), case as written; "all" in any case targets every
// store, and a name that is not a store kind targets no build. Without it the message targets Google
// Play builds: the desktop game stands in for the Android one. "udp_store" names the portal store of a
// "UDP" target, case as written.
MessageVerdict JudgeMessage(const messaging::PushMessage& message, const BuildStore& build);

}  // namespace hv::services
