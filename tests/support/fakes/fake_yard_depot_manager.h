#pragma once
// The yard as the game manager and the buttons reach it ("reset yard", "go to yard", "special job X"),
// with a stand-in for the trailer waiting there ("trailer used true").

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/seams/yard_depot_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeYardTrailer : public core::YardTrailerSeam, public CallLog {
public:
    using CallLog::CallLog;

    std::string MissionTitle() const override { return missionTitle; }
    void SetTrailerIsUsedBefore(bool used) override { Note(fmt::format("trailer used {}", used)); }

    std::string missionTitle = "Fish to Docks";
};

class FakeYardDepotManager : public core::YardDepotManagerSeam,
                             public core::YardDepotManagerScreensSeam,
                             public CallLog {
public:
    using CallLog::CallLog;

    void ResetYard() override { Note("reset yard"); }
    void GotoYard() override { Note("go to yard"); }
    void ShowModel(int i) override { Note(fmt::format("show model {}", i)); }
    void LeaveYard() override { Note("leave yard"); }
    core::YardTrailerSeam* GetActiveTrailer() override { return trailer; }
    void PrepareYardForRegularJobs() override { Note("regular jobs"); }
    void PrepareYardForSpecialMission(std::string_view title) override {
        Note(fmt::format("special job {}", title));
    }
    bool IsVehicleCloseToYard() const override { return close; }
    void HighlightYard() override { Note("highlight yard"); }
    bool WaitingForSpecialMission() const override { return waitingForSpecial; }

    core::YardTrailerSeam* trailer = nullptr;  // none waiting
    bool close = false;
    bool waitingForSpecial = false;
};

}  // namespace hv::test
