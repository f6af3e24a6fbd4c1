#pragma once
// The delivery missions as the game manager, the result screen and the buttons reach them
// ("mission Fish to Docks", "regular reward", "end mission"); the running and last jobs are set by the test.

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeMissionsManager : public core::MissionsManagerSeam,
                            public core::MissionsManagerScreensSeam,
                            public CallLog {
public:
    using CallLog::CallLog;

    bool HasActiveMission() const override { return description.has_value(); }
    std::optional<core::Bounds> TargetHighlighterBounds() const override { return dropOffZone; }

    void GiveRegularReward() override { Note("regular reward"); }
    std::optional<core::CompletedMissionResult> GetLastCompletedMission() const override { return last; }
    void ShowAfterMissionRewardNotification() override { Note("reward notice"); }
    void KillMissionSilently() override { Note("end mission"); }
    void StartOrContinueAMissionWithTitle(std::string_view title, core::YardTrailerSeam&) override {
        Note(fmt::format("mission {}", title));
    }
    std::optional<std::string> ActiveMissionDescription() const override { return description; }
    std::optional<std::string> PickSpecialMission() override { return special; }

    std::optional<std::string> description;  // the running job's; nothing: no job running
    std::optional<std::string> special;      // the special job on offer
    std::optional<core::Bounds> dropOffZone;
    std::optional<core::CompletedMissionResult> last = core::CompletedMissionResult{};
};

}  // namespace hv::test
