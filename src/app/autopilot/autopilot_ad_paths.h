#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace hv {
class World;
}

namespace hv::app {

// What the autopilot did at a rewarded advert, for its report.
struct RewardedAdOutcome {
    bool collected = false;  // the result screen's pay was taken (x5 or the regular button)
    bool offered = false;    // the x5 offer (or the free-cash button) was on screen and pressed
    bool shown = false;      // a rewarded advert came up
    bool watched = false;    // it ran to its end before the autopilot closed it
};

using StepLog = std::function<void(const std::string&)>;

// Watches the rewarded advert now coming up to the end of its countdown, as a player who wants the
// reward would, then closes it and waits out the game's check for a late reward report.
Routine WatchRewardedAd(World& world, const StepLog& step, RewardedAdOutcome* outcome);

// At the result screen: presses x5 and watches its advert when the offer is shown; without an advert
// ready the game hides the offer, so the regular pay is collected instead.
Routine CollectWithX5(World& world, const std::string& rewardButton, const StepLog& step,
                      RewardedAdOutcome* outcome);

// On the menu: presses the free-cash button and watches its advert.
Routine TakeFreeCashGift(World& world, const StepLog& step, RewardedAdOutcome* outcome);

}  // namespace hv::app
