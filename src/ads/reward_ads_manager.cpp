/*
 * Links rewarded ads to the rewards they pay. ShowRewardAd stores the reward's id in
 * activeRewardAd_ and shows the first ready slot; the ad manager's events then drive the rest. A
 * reward event pays and clears the id, a close event starts CheckRewardCompletion, and a load
 * failure drops the id. A non-empty id therefore means a reward is still open, and didWatchFullAd_
 * tells whether the ad was reported as watched.
 */
#include "ads/reward_ads_manager.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "ads/click_lock_manager.h"
#include "core/game/game_manager.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "driving/missions/missions_manager.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;

// Without a dispatcher the task runs at once on the calling thread. The task must be callable, as
// it is not checked here.
void OnMainThread(std::function<void()> task) {
    if (MainThreadDispatcher* d = MainThreadDispatcher::Instance())
        d->Enqueue(std::move(task));
    else
        task();
}

}  // namespace

void RewardAdsManager::Awake() {
    registration_.Replace<core::RewardAdsManagerSeam, core::RewardAdsManagerScreensSeam>(this);
    rewarded_ = Subscription<AdFormat, int, adsdk::Reward>(
        AdManager::onAdRewarded, [this](AdFormat format, int, const adsdk::Reward&) {
            // The ad manager raises these events for other formats too, so each handler filters
            // for rewarded ads.
            if (format == AdFormat::Rewarded) Rewarded();
        });
    closed_ = Subscription<AdFormat, int>(AdManager::onAdClosed, [this](AdFormat format, int) {
        if (format == AdFormat::Rewarded) StartRoutine(CheckRewardCompletion());
    });
    failed_ = Subscription<AdFormat, int, adsdk::AdError>(
        AdManager::onAdFailedToLoad, [this](AdFormat format, int, const adsdk::AdError&) {
            if (format == AdFormat::Rewarded) FailedToLoad();
        });
    // giveFreeCoinsGift stands for the whole set: if it is given, none of these defaults are
    // filled in, and if it is missing, all four are overwritten. The defaults look up their
    // managers when called, not now.
    if (!grants_.giveFreeCoinsGift) {
        grants_.give4XMoreReward = [] {
            if (auto* missions = driving::MissionsManager::Instance()) missions->Give4XMoreReward();
        };
        grants_.showAfterMissionNotice = [] {
            if (auto* missions = driving::MissionsManager::Instance())
                missions->ShowAfterMissionRewardNotification();
        };
        grants_.giveFreeCoinsGift = [] {
            if (auto* game = core::GameManager::Instance()) game->Gifts().GiveFreeCoinsGift();
        };
        grants_.lastMissionPay = [] {
            const auto* missions = core::MissionsManagerScreensSeam::Instance();
            const auto last = missions != nullptr ? missions->GetLastCompletedMission() : std::nullopt;
            return last ? last->relativeReward : 0.0f;
        };
    }
}

void RewardAdsManager::OnDestroy() {
    registration_.Release();
}
RewardAdsManager::~RewardAdsManager() = default;

// Gives the lowest ready slot, or -1 when none is ready or there is no ad manager.
int RewardAdsManager::GetFirstAvailableRewardAdRef() const {
    if (ads_ == nullptr) return -1;
    for (int i = 0; i < ads_->SlotCount(AdFormat::Rewarded); ++i)
        if (ads_->SlotState(AdFormat::Rewarded, i).isReady) return i;
    return -1;
}

bool RewardAdsManager::IsRewardAdReady() const {
    return GetFirstAvailableRewardAdRef() >= 0;
}

void RewardAdsManager::ShowRewardAd(std::string_view rewardId) {
    didWatchFullAd_ = false;
    const int ref = GetFirstAvailableRewardAdRef();
    if (ref < 0) {
        // No ad to show: only a load starts; no reward and no popup.
        if (ads_ != nullptr) ads_->LoadRewardAd(false);
        return;
    }
    // Stored before the ad is shown, because the event handlers read it. ads_ is set here, since a
    // slot was found.
    activeRewardAd_ = std::string(rewardId);
    ads_->ShowRewardAd(ref);
}

void RewardAdsManager::Rewarded() {
    didWatchFullAd_ = true;
    if (activeRewardAd_.empty()) {
        log::Error("OnRewardAdRewarded had a blank activeRewardAd");
        return;
    }
    if (activeRewardAd_ == "reward_5x") {
        // The task takes its own copy of the grants, so it does not touch this manager when it
        // runs later.
        const Grants grants = grants_;
        OnMainThread([grants] {
            if (grants.give4XMoreReward) grants.give4XMoreReward();
            if (grants.showAfterMissionNotice) grants.showAfterMissionNotice();
        });
        // The message shows five times the last mission's pay: 1200 gives 6000. With no completed
        // mission the default yields 0.
        const float pay = grants_.lastMissionPay ? grants_.lastMissionPay() : 0.0f;
        if (auto* notices = core::IngameMessageManagerSeam::Instance())
            notices->ShowIngameMessage("Your reward is multiplied! \n You earned " +
                                           FormatThousands(static_cast<double>(pay) * 5.0) + " cash.",
                                       0.0f, 0.0f, false, "UI-average-price");
        if (auto* game = core::GameManager::Instance()) game->Flow().SetRoaming(core::RoamingState::FreeRoam);
    } else if (activeRewardAd_ == "free_coin") {
        OnMainThread(grants_.giveFreeCoinsGift);
    }
    // Clearing the id settles the reward: a repeated event finds it blank and pays nothing, and
    // the close check shows no popup.
    activeRewardAd_.clear();
}

// A load that fails with no reward open stays silent; the id decides whether the player is told.
void RewardAdsManager::FailedToLoad() {
    if (activeRewardAd_ == "reward_5x" || activeRewardAd_ == "reward_coins")
        Popup("Failed to show advert!",
              "Sorry but something went wrong and we failed to display the advert, please try again later!");
    activeRewardAd_.clear();
}

// The close event can come before the reward event, so a missing reward is not taken as a cancel
// straight away. One frame is allowed first, and only if the id is still open does the lock go up
// for the longer wait.
Routine RewardAdsManager::CheckRewardCompletion() {
    co_await NextFrame{};
    if (!activeRewardAd_.empty()) {
        ClickLockManager* lock = core::GameContext::Of(*this).Find<ClickLockManager>();
        if (lock != nullptr)
            lock->ShowClickLock("Checking Reward Completion Status..\n[sup][FFFF00]Hold on![-][/sup]", true,
                                false, false, false, false);
        float waited = 0.0f;
        // Ends as soon as Rewarded sets the flag, or after kLateReportSeconds of real time.
        while (!didWatchFullAd_ && waited < kLateReportSeconds) {
            co_await NextFrame{};
            waited += world().time().unscaledDeltaTime;
        }
        if (lock != nullptr) lock->HideClickLock();
    }
    // Rewarded has already paid and cleared the id, so nothing is left to do.
    if (didWatchFullAd_) co_return;
    if (activeRewardAd_ == "reward_5x")
        Popup("Reward Advert Cancelled!",
              "Sorry but you must watch the full advert to receive the 5x reward!");
    else if (activeRewardAd_ == "free_coin")
        Popup("Reward Advert Cancelled!",
              "Sorry but you must watch the full advert to collect the free gift!");
    // From here on, a reward reported too late finds a blank id and pays nothing, in keeping with
    // the popup.
    activeRewardAd_.clear();
}

// A popup callback in grants_ replaces the message popup manager; with neither, only the log line
// remains.
void RewardAdsManager::Popup(std::string_view title, std::string_view body) const {
    log::Info("Reward popup: {} {}", title, body);
    if (grants_.popup) {
        grants_.popup(title, body);
        return;
    }
    if (auto* popups = core::MessagePopupManagerSeam::Instance()) popups->ShowMessage(title, body);
}

}  // namespace hv::ads
