#include "app/autopilot/autopilot_ad_paths.h"

#include "ads/reward_ads_manager.h"
#include "ads/simulated_ad_overlay.h"
#include "app/autopilot/screen_tap.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::app {
namespace {

constexpr const char* kX5Button = "LevelCompletedX5";
constexpr const char* kFreeCashButton = "FreeCash";
// The simulated SDK answers on its own clock; these bound the waits so a run never hangs on an advert.
constexpr float kAdComesUpSeconds = 15.0f;
constexpr float kLongestAdSeconds = 120.0f;
// Past the game's 2 s wait for a late reward report, so the reward or its popup has happened.
constexpr float kAfterCloseSeconds = 3.0f;

const ads::SimulatedAdOverlay* Overlay(const World& world) {
    const auto overlays = world.FindObjectsOfType<ads::SimulatedAdOverlay>();
    return overlays.empty() ? nullptr : overlays.front();
}

bool AdShown(const World& world) {
    const ads::SimulatedAdOverlay* overlay = Overlay(world);
    return overlay != nullptr && overlay->FullScreenShown();
}

// The free-cash button is always on the menu; a player who taps it before an advert has loaded only
// starts a load, so the autopilot waits for one the way a player tries again a little later.
bool RewardedAdReady(const World& world) {
    const auto rewards = world.FindObjectsOfType<ads::RewardAdsManager>();
    return !rewards.empty() && rewards.front()->IsRewardAdReady();
}

}  // namespace

Routine WatchRewardedAd(World& world, const StepLog& step, RewardedAdOutcome* outcome) {
    float waited = 0.0f;
    while (!AdShown(world) && waited < kAdComesUpSeconds) {
        co_await NextFrame{};
        waited += world.time().unscaledDeltaTime;
    }
    if (!AdShown(world)) {
        step("no rewarded advert came up within " + std::to_string(static_cast<int>(kAdComesUpSeconds)) +
             " s");
        co_return;
    }
    outcome->shown = true;
    step("rewarded advert up; watching it to the end");
    waited = 0.0f;
    while (AdShown(world) && !Overlay(world)->RewardCountdownDone() && waited < kLongestAdSeconds) {
        co_await NextFrame{};
        waited += world.time().unscaledDeltaTime;
    }
    if (!AdShown(world)) {
        step("the rewarded advert closed by itself");
    } else {
        outcome->watched = Overlay(world)->RewardCountdownDone();
        step(outcome->watched ? "rewarded advert ran to its end; closing it"
                              : "the rewarded advert's countdown never ended; closing it");
        co_await WaitForSecondsRealtime{0.5f};
        bool tapped = false;
        if (const ads::SimulatedAdOverlay* overlay = Overlay(world); overlay != nullptr)
            co_await TapControl(world, overlay->closeButton->gameObject().GetComponent<ui::UiRect>(),
                                "the advert's close", &tapped);
        if (!tapped) step("the advert's close control was not on screen");
    }
    co_await WaitForSecondsRealtime{kAfterCloseSeconds};
}

Routine CollectWithX5(World& world, const std::string& rewardButton, const StepLog& step,
                      RewardedAdOutcome* outcome) {
    // The result screen comes up after a short pause and shows the x5 offer only with an advert ready.
    float waited = 0.0f;
    while (!ButtonShown(world, rewardButton) && waited < 15.0f) {
        co_await NextFrame{};
        waited += world.time().unscaledDeltaTime;
    }
    if (!ButtonShown(world, rewardButton)) co_return;
    co_await WaitForSeconds{1.0f};
    if (!ButtonShown(world, kX5Button)) {
        step("no x5 offer on the result screen (no rewarded advert ready); collecting the regular pay");
        co_await TapButton(world, rewardButton, &outcome->collected);
        co_return;
    }
    co_await TapButton(world, kX5Button, &outcome->offered);
    if (!outcome->offered) co_return;
    // The x5 button pays the regular reward at once; the advert adds the rest.
    outcome->collected = true;
    step("pressed x5");
    co_await WatchRewardedAd(world, step, outcome);
}

Routine TakeFreeCashGift(World& world, const StepLog& step, RewardedAdOutcome* outcome) {
    float waited = 0.0f;
    while (!ButtonShown(world, kFreeCashButton) && waited < 30.0f) {
        co_await NextFrame{};
        waited += world.time().unscaledDeltaTime;
    }
    if (!ButtonShown(world, kFreeCashButton)) {
        step("no free-cash button on screen");
        co_return;
    }
    waited = 0.0f;
    while (!RewardedAdReady(world) && waited < kAdComesUpSeconds) {
        co_await NextFrame{};
        waited += world.time().unscaledDeltaTime;
    }
    if (!RewardedAdReady(world)) step("no rewarded advert loaded; pressing free cash anyway");
    co_await WaitForSecondsRealtime{0.5f};
    co_await TapButton(world, kFreeCashButton, &outcome->offered);
    if (!outcome->offered) co_return;
    step("pressed free cash");
    co_await WatchRewardedAd(world, step, outcome);
}

}  // namespace hv::app
