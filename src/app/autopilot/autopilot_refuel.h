#pragma once

#include <functional>
#include <string>

#include "app/autopilot/autopilot_ad_paths.h"
#include "engine/core/component.h"

namespace hv::app {

// Rides along with the autopilot on `--autoplay deliveries=N,refuel`: once a job is running it leaves
// only a few hundred metres in the tank so the haul runs dry, then at the out-of-fuel screen waits for
// the refuel panel's "Continue >" (real time: the game clock stands at 0), presses it, closes the
// interstitial that follows and lets the autopilot drive on.
class RefuelRider : public Component {
public:
    StepLog step;
    int refuels = 0;
    bool waitedForContinue = false;  // the panel read "Continue >" before the press
    bool sawInterstitial = false;
    float waitedSeconds = 0.0f;  // real time from the out-of-fuel screen to "Continue >"
    // Asks for a picture of the next frame: "refuel_wait" while the panel counts, "refuel_ready" at
    // "Continue >" and "refuel_interstitial" when the advert after the press is up.
    std::function<void(const std::string& name)> takePicture;

    void Start() override { StartRoutine(Ride()); }

private:
    Routine Ride();
};

}  // namespace hv::app
