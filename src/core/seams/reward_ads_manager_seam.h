#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// Rewards for watched ads, including the free-coins gift offer.
class RewardAdsManagerSeam : public WorldInstance<RewardAdsManagerSeam> {
public:
    virtual ~RewardAdsManagerSeam() = default;
    virtual bool IsRewardAdReady() const = 0;
    // Redraws the free-gift offer when its screen is showing.
    virtual void RefreshFreeGiftOffer() = 0;
};

}  // namespace hv::core
