#pragma once
// Rewards for watched ads: whether one is ready, and each one shown ("reward ad free_coin").

#include <string>
#include <string_view>

#include "core/seams/reward_ads_manager_screens_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeRewardAdsManager : public core::RewardAdsManagerSeam,
                             public core::RewardAdsManagerScreensSeam,
                             public CallLog {
public:
    using CallLog::CallLog;

    bool IsRewardAdReady() const override { return ready; }
    void RefreshFreeGiftOffer() override { ++giftOfferRefreshes; }
    void ShowRewardAd(std::string_view placement) override { Note("reward ad " + std::string(placement)); }

    bool ready = false;
    int giftOfferRefreshes = 0;
};

}  // namespace hv::test
