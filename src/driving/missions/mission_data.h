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
    std::string missionTitle;
    std::string missionDescription;
    int totalCurrencyEarnedThreshold = 0;  // special jobs are offered once lifetime earnings exceed it
    std::vector<std::string> usableTrailers;
    std::vector<GameObject*> usableTargets;  // destination roots
    MissionType type = MissionType::Easy;
    float simulatedWeightMultiplier = 1.0f;
    GameObject* electedTargetLocationTransform = nullptr;
    std::string missionRewardId;
    int coinRewardAmount = 0;
    int minRewardAmount = 0;
    bool isSpecificDelivery = false;
    std::string trailerTemplate;
    int specialSpawnGroupIndex = 0;
    bool failWhenTimerRunsOut = false;
    int timerToDeliverInSeconds = 0;
    float remainingTime = 0.0f;  // seconds of countdown left, kept while the job is interrupted
    bool goToSpecificTarget = false;
    GameObject* specificTarget = nullptr;
    bool isSuccessful = false;
    float missionTimer = 0.0f;         // seconds of game time since the start
    float damageAmountPercent = 0.0f;  // 0-100
    float loadPercent = 0.0f;          // 0-100
    float relativeReward = 0.0f;
    float timeReward = 0.0f;
    // Held as references that read null once an item is destroyed (fell off, smashed), so a new object
    // at a freed address is never counted as delivered cargo.
    std::vector<ObjectRef<GameObject>> cargoItemsAtStart;
    std::vector<GameObject*> cargoItemsAtTheEnd;

    MissionData() = default;
    // A running copy of a template: fresh item lists holding the template's items.
    static MissionData CopyOf(const MissionData& source);
};

MissionType MissionTypeFromName(const std::string& name, bool* known = nullptr);

}  // namespace hv::driving
