/*
 * Pairs an abstract trailer with the abstract yard manager that hands it out, so screens can drive
 * the yard without the concrete classes. Mission titles go in as views and come back from a
 * trailer as an owned string.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// A trailer waiting at or leaving the yard.
struct YardTrailerSeam {
    virtual ~YardTrailerSeam() = default;
    virtual std::string MissionTitle() const = 0;
    virtual void SetTrailerIsUsedBefore(bool used) = 0;
};

class YardDepotManagerScreensSeam : public WorldInstance<YardDepotManagerScreensSeam> {
public:
    virtual ~YardDepotManagerScreensSeam() = default;
    virtual void GotoYard() = 0;
    virtual void ShowModel(int vehicleIndex) = 0;
    virtual void LeaveYard() = 0;
    // The result is a pointer and can be null, so test it before use.
    virtual YardTrailerSeam* GetActiveTrailer() = 0;
    virtual void PrepareYardForRegularJobs() = 0;
    virtual void PrepareYardForSpecialMission(std::string_view missionTitle) = 0;
    virtual bool IsVehicleCloseToYard() const = 0;
    virtual void HighlightYard() = 0;
    virtual bool WaitingForSpecialMission() const = 0;
};

}  // namespace hv::core
