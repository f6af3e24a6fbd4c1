#pragma once

#include <string>
#include <vector>

#include "engine/core/object_ref.h"

namespace hv {
class GameObject;
class Transform;
}  // namespace hv

namespace hv::driving {

enum class MissionType { Easy = 0, Medium = 1, Custom = 2 };

// One delivery job. The manager holds the templates; a running mission is always a copy of one, kept by
// the trailer it was started with so an interrupted job can be picked up again.
struct MissionData {
    std::string MissionTitle;
    std::string MissionDescription;
    int TotalCurrencyEarnedThreshold = 0;  // special jobs are offered once lifetime earnings exceed it
    std::vector<std::string> UsableTrailers;
    std::vector<GameObject*> UsableTargets;  // destination roots
    MissionType Type = MissionType::Easy;
    float SimulatedWeightMultiplier = 1.0f;
    GameObject* ElectedTargetLocationTransform = nullptr;
    std::string MissionRewardId;
    int CoinRewardAmount = 0;
    int MinRewardAmount = 0;
    bool SpecificDelivery = false;
    std::string TrailerTemplate;
    int SpecialSpawnGroupIndex = 0;
    bool FailWhenTimerRunsOut = false;
    int TimerToDeliverInSeconds = 0;
    float RemainingTime = 0.0f;  // seconds of countdown left, kept while the job is interrupted
    bool GoToSpecificTarget = false;
    GameObject* SpecificTarget = nullptr;
    bool Success = false;
    float MissionTimer = 0.0f;         // seconds of game time since the start
    float DamageAmountPercent = 0.0f;  // 0-100
    float LoadPercent = 0.0f;          // 0-100
    float RelativeReward = 0.0f;
    float TimeReward = 0.0f;
    // Held as references that read null once an item is destroyed (fell off, smashed), so a new object
    // at a freed address is never counted as delivered cargo.
    std::vector<ObjectRef<GameObject>> CargoItemsAtStart;
    std::vector<GameObject*> CargoItemsAtTheEnd;

    MissionData() = default;
    // A running copy of a template: fresh item lists holding the template's items.
    static MissionData CopyOf(const MissionData& source);
};

MissionType MissionTypeFromName(const std::string& name, bool* known = nullptr);

}  // namespace hv::driving
