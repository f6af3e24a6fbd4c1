#pragma once

#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"

namespace hv::ads {

// One slot of a format: its SDK ad object and the flag machine
// idle -> loading -> ready -> (shown) visible -> closed: idle again.
struct AdSlot {
    adsdk::AdId ad = 0;
    bool isReady = false;
    bool isLoading = false;
    bool isVisible = false;
    bool wantedVisible = false;
    int floorGroupAttemptedRetries = 0;  // completed passes over the floors since the last good load
    std::vector<std::string> floors;     // ad-unit ids, index 0 tried first
    bool Busy() const { return isLoading || isReady || isVisible; }
};

// The slots of one format, the floor cursor they share, and the first-load latch.
struct AdFormatSlots {
    std::vector<AdSlot> slots;
    int wantedFloorId = 0;
    bool hasLoadedAny = false;
};

// The load-retry waterfall's arithmetic. Floor counts are per slot while the cursor is per format, so a
// cursor beyond a slot's own list starts that slot again at floor 0 instead of reading past it.
inline int FloorIndexFor(int cursor, std::size_t floorCount) {
    return cursor >= 0 && static_cast<std::size_t>(cursor) < floorCount ? cursor : 0;
}
// Delay before the next try: the retry unit times the passes already completed.
inline float RetryDelaySeconds(float unit, int completedPasses) {
    return unit * static_cast<float>(completedPasses);
}
// One step down the floors; past the slot's last floor a pass is complete and the cursor starts again.
inline void AdvanceFloorCursor(int& cursor, int& completedPasses, std::size_t floorCount) {
    ++cursor;
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= floorCount) {
        ++completedPasses;
        cursor = 0;
    }
}

}  // namespace hv::ads
