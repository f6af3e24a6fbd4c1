#pragma once
// The house ads: the catalogue refreshes the game asked for ("house ads 0"), and one slot on a screen
// whose picture the test says is there or not.

#include <string>

#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/house_ad_slot_handler_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeHouseAdManager : public core::HouseAdManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void RefreshBanners(int slot) override { Note("house ads " + std::to_string(slot)); }
};

class FakeHouseAdSlot : public core::HouseAdSlotHandlerSeam {
public:
    bool IsPictureLoaded() const override { return loaded; }
    void OnControllerSelect() override { ++selected; }

    bool loaded = false;
    int selected = 0;  // times a controller confirmed it
};

}  // namespace hv::test
