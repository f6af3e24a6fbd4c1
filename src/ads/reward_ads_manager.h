#pragma once

#include <string>
#include <string_view>

#include "core/game/game_context.h"
#include "core/seams/reward_ads_manager_screens_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "engine/ads/ads_sdk.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv::ads {

class AdManager;

// Rewards for watched rewarded ads: "reward_5x" (the result screen's x5 button, which has already paid
// the regular reward: a watched ad adds four times the pay) and "free_coin" (the free-cash gift). It
// remembers which reward the shown ad is for, grants it when the ad reports it was watched, and when
// the ad closes without that report waits up to 2 s of real time for a late one before telling the
// player the reward was not earned.
class RewardAdsManager : public Component,
                         public core::RewardAdsManagerSeam,
                         public core::RewardAdsManagerScreensSeam {
public:
    static constexpr float kLateReportSeconds = 2.0f;

    void Configure(AdManager* ads) { ads_ = ads; }
    void Awake() override;
    void OnDestroy() override;
    ~RewardAdsManager() override;

    bool IsRewardAdReady() const override;
    void RefreshFreeGiftOffer() override {}
    void ShowRewardAd(std::string_view rewardId) override;
    int GetFirstAvailableRewardAdRef() const;

    const std::string& activeRewardAd() const { return activeRewardAd_; }
    bool didWatchFullAd() const { return didWatchFullAd_; }

    // Grants, for tests and the scene to fill in (defaults call the game's managers).
    struct Grants {
        std::function<void()> give4XMoreReward;
        std::function<void()> showAfterMissionNotice;
        std::function<void()> giveFreeCoinsGift;
        std::function<float()> lastMissionPay;
        std::function<void(std::string_view, std::string_view)> popup;  // default: the popup manager
    };
    void SetGrants(Grants grants) { grants_ = std::move(grants); }

private:
    void Rewarded();
    void FailedToLoad();
    Routine CheckRewardCompletion();
    void Popup(std::string_view title, std::string_view body) const;
    core::ManagerRegistration registration_;
    AdManager* ads_ = nullptr;
    Grants grants_;
    std::string activeRewardAd_;
    bool didWatchFullAd_ = false;
    Subscription<adsdk::AdFormat, int, adsdk::Reward> rewarded_;
    Subscription<adsdk::AdFormat, int> closed_;
    Subscription<adsdk::AdFormat, int, adsdk::AdError> failed_;
};

}  // namespace hv::ads
