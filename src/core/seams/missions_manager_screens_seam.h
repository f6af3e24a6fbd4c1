#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

struct YardTrailerSeam;

// The result of a finished delivery, as the result screen shows it. Money in cash, percentages 0-100.
struct CompletedMissionResult {
    bool isSuccess = false;
    float missionTimer = 0.0f;  // seconds
    float timeReward = 0.0f;
    float loadPercent = 100.0f;
    float damageAmountPercent = 0.0f;
    float relativeReward = 0.0f;
    float coinRewardAmount = 0.0f;
    // The result screen's figures, which add up exactly to the paid reward:
    // CoinRewardAmount - LostCargoPenalty - DamagedPenalty + MinimumPayTopUp + TimeBonus.
    int lostCargoPenalty = 0;
    int damagedPenalty = 0;
    int minimumPayTopUp = 0;
    int timeBonus = 0;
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
