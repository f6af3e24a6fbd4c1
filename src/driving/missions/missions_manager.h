#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "core/game/bounds.h"
#include "core/game/game_context.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "driving/mission_damage_seam.h"
#include "driving/missions/mission_data.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"
#include "hud/minimap/route_target_seam.h"

namespace hv {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace hv
namespace hv::core {
class ButtonFlash;
}

namespace hv::driving {

struct TrailerData;
class TimerBehaviour;

// Which rating prompt a finished delivery may bring up.
enum class RatingPromptKind { None, First, Repeated };

struct RatingPromptInputs {
    int completedMissions = 0;
    float rateTimer = 0.0f;  // the game's rating countdown; below 0 once it ran out
    bool isFirstSession = true;
    bool hasHadRatePrompt = false;
    bool hasHadRepeatedRatePrompt = false;
    bool hasSubmittedHighRating = false;
};
RatingPromptKind RatingPromptToOffer(const RatingPromptInputs& in);

// The world-space box of a box collider (the axis-aligned box around it when the object is turned).
core::Bounds WorldBoundsOf(const BoxCollider& box);

// Delivery jobs: starting and continuing them when a trailer is coupled, the destination with its
// drop-off zone and minimap marker, the half-second check for a parked trailer, damage, time, the
// deadline, the pay and the result screen; it also nags the player back to the yard.
class MissionsManager : public Component,
                        public core::MissionsManagerSeam,
                        public core::MissionsManagerScreensSeam,
                        public MissionDamageSeam,
                        public hud::RouteTargetSeam,
                        public WorldInstance<MissionsManager> {
public:
    using WorldInstance<MissionsManager>::Instance;
    using WorldInstance<MissionsManager>::HasInstance;

    static constexpr float kMissionCheckSeconds = 0.5f;  // real time
    static constexpr float kYardCheckSeconds = 0.25f;    // real time
    static constexpr float kCargoReach = 30.0f;          // metres from the truck an item may lie and count
    static constexpr float kMissileBlastForce = 1100000.0f;  // newtons at the centre, for one physics step
    static constexpr float kMissileBlastRadius = 200.0f;     // metres to where it fades to nothing
    static constexpr const char* kMissileTimeoutNotice = "Too late! The missile went off.\nDelivery failed.";

    // --- Scene configuration ---
    std::string defaultDeliveryMissionsName = "RegularDeliveryMission";
    std::vector<MissionData> allMissionsIndex;
    // A single zone marker moved to the destination; destinations that carry their own "Drop-off
    // Marker" and "Drop-off Zone" children use those instead.
    GameObject* targetHighlighter = nullptr;
    BoxCollider* dropOffTargetBoxCollider = nullptr;
    TimerBehaviour* timer = nullptr;
    glm::vec4 targetMarkerColor{0.18f, 0.76f, 0.49f, 1.0f};
    float proximityThreshold = 95.0f;  // metres from the truck to the destination
    core::ButtonFlash* linkButtonTween = nullptr;
    core::ButtonFlash* unlinkButtonTween = nullptr;
    // Lifetime earnings for special jobs; by default the currency manager's.
    std::function<int()> totalEarned;
    // Brings up the rating prompt (repeated: the second kind); without one the choice is only logged.
    std::function<void(bool repeated)> offerRatingPrompt;

    // The running job (shared with the trailer that carries it); empty between jobs.
    std::shared_ptr<MissionData> ActiveMission() const { return currentActiveMission_; }

    ~MissionsManager() override;

    // --- Queries ---
    MissionData* GetCurrentActiveMission() const;
    MissionData* GetLastMission() const;
    const MissionData* GetMissionDataByTitle(std::string_view title) const;
    const MissionData* GetMissionByType(MissionType type);
    // The chosen destination of the running job, or null.
    GameObject* CurrentDestination() const;
    // The job's destination; with no job, the way back into the yard once the truck is away from it.
    GameObject* RouteDestination() const override;

    // --- Commands ---
    void StartOrContinueAMissionWithTitle(std::string_view title, core::YardTrailerSeam& trailer) override;
    void KillMissionSilently() override;
    void EndMission(bool successState);
    void MissionTimerEnded();
    void TakeDamage(float damageAmount) override;
    void EndMissionSilently() override { KillMissionSilently(); }
    void GiveRegularReward() override;
    void Give4XMoreReward();
    void ShowAfterMissionRewardNotification() override;
    void SetLinkButtonFlashState(bool isFlashing);
    void SetUnlinkButtonFlashState(bool isFlashing);
    void SetRadioButtonFlashState(bool isFlashing);
    void ResetNotificationTimer() { notificationTimer_ = 70.0f; }

    // Counts the cargo in the zone and fills LoadPercent, TimeReward and RelativeReward; returns the
    // cargo pay.
    int CalculateRelativeReward(MissionData& mission);
    void CalculateRemainingCargoAtTheTargetComparedToStartingItemsPercent(MissionData& mission);
    // The truck is close enough and the coupled trailer lies inside the zone.
    bool IsMissionDeliverable() const;

    // --- Seams ---
    bool HasActiveMission() const override { return GetCurrentActiveMission() != nullptr; }
    std::optional<core::Bounds> TargetHighlighterBounds() const override;
    std::optional<core::CompletedMissionResult> GetLastCompletedMission() const override;
    std::optional<std::string> ActiveMissionDescription() const override;
    std::optional<std::string> PickSpecialMission() override;

    // --- Lifecycle ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MissionData> JobOf(core::YardTrailerSeam& trailer, TrailerData* record, bool& isNew);
    GameObject* ChooseDestination(const MissionData& mission);
    void ShowZoneAt(GameObject* destination);
    void HideZone();
    void ClearTargetMarkers();
    void AddTargetMarker(const glm::vec3& position);
    void CustomStart(const MissionData& mission, TrailerData* trailer);
    void CustomReward(const MissionData& mission);
    void CustomEnd(const MissionData& mission);
    // The missile delivery ran out of time: the cargo explodes, throwing truck and trailer about.
    void MissileGoesOff();
    void StopMissionCheck();
    void MaybeOfferRatingPrompt();
    Routine MissionStateCheck();
    Routine TimeoutRoutine();
    Routine ReturnToYardNag();
    Routine AtYardCheck();

    std::shared_ptr<MissionData> currentActiveMission_;
    std::shared_ptr<MissionData> lastMission_;
    GameObject* lastUsedTarget_ = nullptr;
    Transform* activeVehicleTransform_ = nullptr;
    float notificationTimer_ = 30.0f;
    bool isCurrentLocationYard_ = false;
    bool isLinkButtonFlashing_ = false;
    bool isUnlinkButtonFlashing_ = false;
    bool isRadioButtonFlashing_ = false;
    RoutineHandle missionCheck_;
    RoutineHandle nag_;
    RoutineHandle yardCheck_;
    // Jobs of trailers that cannot hold one themselves.
    std::unordered_map<const core::YardTrailerSeam*, std::shared_ptr<MissionData>> jobsByTrailer_;
    TrailerData* activeTrailer_ = nullptr;
    GameObject* shownMarker_ = nullptr;
    BoxCollider* activeZone_ = nullptr;
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving
