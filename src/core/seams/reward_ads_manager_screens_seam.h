/*
 * Abstract request for a reward ad by placement name; its void result does not tell the caller the
 * outcome.
 */
#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

class RewardAdsManagerScreensSeam : public WorldInstance<RewardAdsManagerScreensSeam> {
public:
    virtual ~RewardAdsManagerScreensSeam() = default;
    // placement: "reward_5x" or "free_coin".
    virtual void ShowRewardAd(std::string_view placement) = 0;
};

}  // namespace hv::core
