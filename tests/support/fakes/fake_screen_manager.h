#pragma once
// The screen manager: which screens are up, and each one asked for or hidden as "screen Pause",
// "screen Pause over" (shown over the others) or "hide Pause".

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/screens/screen_table.h"
#include "core/seams/screen_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeScreenManager : public core::ScreenManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void SetScreen(core::ScreenType s, bool closeOthers) override {
        if (closeOthers) active.clear();
        if (!IsScreenActive(s)) active.push_back(s);
        lastShown = s;
        Note("screen " + std::string(core::InfoOf(s).name) + (closeOthers ? "" : " over"));
    }
    void HideScreen(core::ScreenType s) override {
        std::erase(active, s);
        Note("hide " + std::string(core::InfoOf(s).name));
    }
    bool IsScreenActive(core::ScreenType s) const override {
        return std::find(active.begin(), active.end(), s) != active.end();
    }
    bool IsIngame() const override { return ingame.value_or(IsScreenActive(core::ScreenType::Ingame)); }
    core::BannerPosition BannerPos() const override { return bannerPosition; }

    std::vector<core::ScreenType> active;
    core::ScreenType lastShown = core::ScreenType::Unknown;
    // Answers: unset, the game counts as in game while the in-game screen is up.
    std::optional<bool> ingame;
    core::BannerPosition bannerPosition = core::BannerPosition::Bottom;
};

}  // namespace hv::test
