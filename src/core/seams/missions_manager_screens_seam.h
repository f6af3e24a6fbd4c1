#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

struct YardTrailerSeam;

// The result of a finished delivery, as the result screen shows it. Money in cash, percentages 0-100.
struct CompletedMissionResult {
    bool Success = false;
    float MissionTimer = 0.0f;  // seconds
    float TimeReward = 0.0f;
    float LoadPercent = 100.0f;
    float DamageAmountPercent = 0.0f;
    float RelativeReward = 0.0f;
    float CoinRewardAmount = 0.0f;
    // The result screen's figures, which add up exactly to the paid reward:
    // CoinRewardAmount - LostCargoPenalty - DamagedPenalty + MinimumPayTopUp + TimeBonus.
    int LostCargoPenalty = 0;
    int DamagedPenalty = 0;
    int MinimumPayTopUp = 0;
    int TimeBonus = 0;
};

class MissionsManagerScreensSeam : public WorldInstance<MissionsManagerScreensSeam> {
public:
    virtual ~MissionsManagerScreensSeam() = default;
    virtual void GiveRegularReward() = 0;
    virtual std::optional<CompletedMissionResult> GetLastCompletedMission() const = 0;
    virtual void ShowAfterMissionRewardNotification() = 0;
    virtual void KillMissionSilently() = 0;
    virtual void StartOrContinueAMissionWithTitle(std::string_view title, YardTrailerSeam& trailer) = 0;
    // The running mission's description; nothing without one.
    virtual std::optional<std::string> ActiveMissionDescription() const = 0;
    // A special mission's title, or nothing when none is available.
    virtual std::optional<std::string> PickSpecialMission() = 0;
};

}  // namespace hv::core
