/*
 * Runs a delivery from the coupling of a trailer until it is handed over, dropped or out of time.
 * StartOrContinueAMissionWithTitle drops the running job, gets one from JobOf and shows its
 * destination, marker and deadline. From then on Update adds up the time, TakeDamage the damage,
 * and MissionStateCheck polls for a parked trailer, while TimeoutRoutine handles a missed
 * deadline; these two routines lead to EndMission. The methods share currentActiveMission_, whose
 * job also stays in jobsByTrailer_, so a dropped one can be continued with its time, damage and
 * destination.
 */
#include "driving/missions/missions_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game/game_manager.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/ingame_radio_message_manager_seam.h"
#include "core/seams/sound_manager_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "driving/currency_manager.h"
#include "driving/missions/mission_reward.h"
#include "driving/missions/timer_behaviour.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/yard_depot_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/widgets/damage_indicator.h"
#include "hud/widgets/props.h"

namespace hv::driving {
namespace {

// The fallback is static so that its sequence moves on between calls; built anew with the same
// seed it would give the same first number at every draw.
Random& Rng() {
    static Random fallback(7);
    Random* shared = Random::Instance();
    return shared != nullptr ? *shared : fallback;
}

core::VehicleSeam* ActiveTruck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    return roster != nullptr ? roster->GetActiveVehicle() : nullptr;
}

void Notice(std::string_view text, float seconds, float fade, std::string_view icon) {
    if (core::IngameMessageManagerSeam* notices = core::IngameMessageManagerSeam::Instance())
        notices->ShowIngameMessage(text, seconds, fade, true, icon);
}

void SetRoaming(core::RoamingState state) {
    if (core::GameManager* game = core::GameManager::Instance()) game->Flow().SetRoaming(state);
}

void HighlightYard() {
    if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
        yard->HighlightYard();
}

}  // namespace

// The first prompt is tested before the repeated one and wins when the inputs fit both. With two
// deliveries done in a later session and no flag set, a countdown of -1 gives First, while a
// countdown of 5 gives Repeated, since that branch does not look at the timer. A submitted high
// rating rules out both.
RatingPromptKind RatingPromptToOffer(const RatingPromptInputs& in) {
    if (in.completedMissions > 0 && in.rateTimer < 0.0f && !in.hasHadRatePrompt && !in.hasSubmittedHighRating)
        return RatingPromptKind::First;
    if (in.completedMissions > 1 && !in.isFirstSession && !in.hasHadRepeatedRatePrompt &&
        !in.hasSubmittedHighRating)
        return RatingPromptKind::Repeated;
    return RatingPromptKind::None;
}

// Gets the enclosing box from the matrix alone, without transforming the eight corners. The centre
// goes through the full matrix with w = 1, so the position of the object is included.
core::Bounds WorldBoundsOf(const BoxCollider& box) {
    const Transform& t = box.gameObject().transform();
    const glm::mat4 m = t.localToWorldMatrix();
    core::Bounds b;
    b.center = glm::vec3(m * glm::vec4(box.center(), 1.0f));
    const glm::vec3 half = box.size() * 0.5f;
    // Each column is a local axis in world space, scale included. An unscaled 2 x 2 x 4 box turned
    // 45 degrees about y has half sizes 1, 1 and 2, so x and z each reach 0.707 * 1 + 0.707 * 2 =
    // 2.12 and y stays 1. Without the absolute value a turned axis could take away from the
    // extent. The sum relies on Bounds starting with zero extents.
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column = glm::vec3(m[axis]);
        b.extents += glm::abs(column) * half[axis];
    }
    return b;
}

// The registration undoes its entries when it is freed with the manager.
MissionsManager::~MissionsManager() = default;

// Sets up the state between jobs: no active job, no zone marker shown and the radio button
// flashing. StartOrContinueAMissionWithTitle turns the flashing off and EndMission turns it on
// again.
void MissionsManager::Awake() {
    registration_.KeepFirst<MissionsManager, core::MissionsManagerSeam, core::MissionsManagerScreensSeam,
                            MissionDamageSeam, hud::RouteTargetSeam>(this);
    // A source set beforehand is kept. The default looks the currency manager up at each call, so
    // the manager need not exist yet at this point; without one the earnings count as 0.
    if (!totalEarned) {
        totalEarned = [] {
            CurrencyManager* currency = CurrencyManager::Instance();
            return currency != nullptr ? currency->TotalEarnedAmount() : 0;
        };
    }
    // The zone markers of every destination stay hidden until a job goes there.
    for (const MissionData& mission : allMissionsIndex)
        for (GameObject* target : mission.usableTargets)
            if (target != nullptr)
                if (Transform* marker = target->transform().Find("Drop-off Marker"))
                    marker->gameObject().SetActive(false);
    if (targetHighlighter != nullptr) targetHighlighter->SetActive(false);
    nag_ = StartRoutine(ReturnToYardNag());
    yardCheck_ = StartRoutine(AtYardCheck());
    currentActiveMission_.reset();
    SetRadioButtonFlashState(true);
}

void MissionsManager::OnDestroy() {
    registration_.Release();
}

// The time is kept in the job, not in the manager, so a job that was dropped and is continued
// later goes on from its old value.
void MissionsManager::Update() {
    if (currentActiveMission_) currentActiveMission_->missionTimer += time().deltaTime;
}

// A job without a title counts as no job here and in the methods that ask through this one.
// EndMission and KillMissionSilently test the pointer itself, so they still clear away an untitled
// job.
MissionData* MissionsManager::GetCurrentActiveMission() const {
    if (!currentActiveMission_ || currentActiveMission_->missionTitle.empty()) return nullptr;
    return currentActiveMission_.get();
}

MissionData* MissionsManager::GetLastMission() const {
    if (!lastMission_ || lastMission_->missionTitle.empty()) return nullptr;
    return lastMission_.get();
}

GameObject* MissionsManager::RouteDestination() const {
    if (GameObject* destination = CurrentDestination()) return destination;
    // A running job without a destination gives no route at all; the way back to the yard is only
    // for a player without a job.
    if (GetCurrentActiveMission() != nullptr) return nullptr;
    const YardDepotManager* yards = YardDepotManager::Instance();
    const YardSite* yard = yards != nullptr ? yards->ActiveYard() : nullptr;
    core::VehicleSeam* truck = ActiveTruck();
    Transform* at = truck != nullptr ? truck->VehicleTransform() : nullptr;
    if (yard == nullptr || yard->gatePoint == nullptr || at == nullptr || yards->AmICloseToYard(*at))
        return nullptr;
    return &yard->gatePoint->gameObject();
}

GameObject* MissionsManager::CurrentDestination() const {
    const MissionData* mission = GetCurrentActiveMission();
    return mission != nullptr ? mission->electedTargetLocationTransform : nullptr;
}

const MissionData* MissionsManager::GetMissionDataByTitle(std::string_view title) const {
    for (const MissionData& m : allMissionsIndex)
        if (m.missionTitle == title) return &m;
    return nullptr;
}

// A request for Custom is logged as an error but still answered like the other types. The draw
// relies on Range leaving out its upper bound: with three matches the index has to be 0, 1 or 2.
const MissionData* MissionsManager::GetMissionByType(MissionType type) {
    if (type == MissionType::Custom) log::Error("You should not be doing this");
    std::vector<const MissionData*> matching;
    for (const MissionData& m : allMissionsIndex)
        if (m.type == type) matching.push_back(&m);
    if (matching.empty()) return nullptr;
    return matching[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(matching.size())))];
}

// The threshold has to be exceeded, not just reached: a job with a threshold of 500 is left out at
// 500 earned and offered from 501. For the same reason a threshold of 0 offers nothing to a player
// who has earned nothing.
std::optional<std::string> MissionsManager::PickSpecialMission() {
    const int earned = totalEarned ? totalEarned() : 0;
    std::vector<const MissionData*> offered;
    for (const MissionData& m : allMissionsIndex)
        if (m.missionTitle != defaultDeliveryMissionsName && m.totalCurrencyEarnedThreshold < earned)
            offered.push_back(&m);
    if (offered.empty()) return std::nullopt;
    return offered[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(offered.size())))]->missionTitle;
}

std::optional<std::string> MissionsManager::ActiveMissionDescription() const {
    const MissionData* mission = GetCurrentActiveMission();
    if (mission == nullptr) return std::nullopt;
    return mission->missionDescription;
}

// Reports the last ended job, failed ones included; isSuccess tells them apart. A job dropped by
// KillMissionSilently does not show up here, because only EndMission sets lastMission_.
std::optional<core::CompletedMissionResult> MissionsManager::GetLastCompletedMission() const {
    const MissionData* m = GetLastMission();
    if (m == nullptr) return std::nullopt;
    core::CompletedMissionResult r;
    r.isSuccess = m->isSuccessful;
    r.missionTimer = m->missionTimer;
    r.timeReward = m->timeReward;
    r.loadPercent = m->loadPercent;
    r.damageAmountPercent = m->damageAmountPercent;
    r.relativeReward = m->relativeReward;
    r.coinRewardAmount = static_cast<float>(m->coinRewardAmount);
    // The same inputs give the same pay, so the figures are worked out again instead of being stored.
    const MissionPay pay = CalculatePay(m->coinRewardAmount, m->minRewardAmount, m->loadPercent,
                                        m->damageAmountPercent, m->missionTimer);
    r.lostCargoPenalty = pay.lostCargoPenalty;
    r.damagedPenalty = pay.damagedPenalty;
    r.minimumPayTopUp = pay.minimumPayTopUp;
    r.timeBonus = pay.timeBonus;
    return r;
}

// The zone picked by ShowZoneAt goes first. After HideZone only the shared box is left to answer,
// so cargo has to be counted before the zone is hidden.
std::optional<core::Bounds> MissionsManager::TargetHighlighterBounds() const {
    if (activeZone_ != nullptr) return WorldBoundsOf(*activeZone_);
    if (dropOffTargetBoxCollider != nullptr) return WorldBoundsOf(*dropOffTargetBoxCollider);
    return std::nullopt;
}

// --- Start ---

std::shared_ptr<MissionData> MissionsManager::JobOf(core::YardTrailerSeam& trailer, TrailerData* record,
                                                    bool& isNew) {
    // Jobs are found by the address of the trailer, so the same trailer object leads back to the
    // same job.
    auto found = jobsByTrailer_.find(&trailer);
    // The trailer record says whether it carried a job; a yard reset clears that and so starts afresh.
    const bool usedBefore = record != nullptr ? record->hasBeenUsedBefore : found != jobsByTrailer_.end();
    // A job is continued only if the trailer counts as used and its job is still held here.
    // Otherwise a fresh copy replaces an old map entry, and the caller has to choose a destination
    // for it. Without a record the map entry alone decides.
    isNew = !usedBefore || found == jobsByTrailer_.end();
    if (!isNew) return found->second;
    const MissionData* source = GetMissionDataByTitle(trailer.MissionTitle());
    if (source == nullptr) {
        log::Error("No mission template called \"{}\" for the coupled trailer", trailer.MissionTitle());
        return nullptr;
    }
    // Damage, time and destination are written into the job, so it must be a copy: the template
    // has to stay as configured for the next trailer. The map shares ownership and keeps the job
    // alive between couplings, while the record is handed a bare pointer that owns nothing.
    auto job = std::make_shared<MissionData>(MissionData::CopyOf(*source));
    jobsByTrailer_[&trailer] = job;
    if (record != nullptr) record->assignedMission = job.get();
    return job;
}

// Picks at random among the usable targets, but avoids the one used last if there is another. A
// specific target skips the draw and may therefore repeat.
GameObject* MissionsManager::ChooseDestination(const MissionData& mission) {
    if (mission.goToSpecificTarget && mission.specificTarget != nullptr) return mission.specificTarget;
    // Only destinations on the map being played; a job lists those of every map.
    std::vector<GameObject*> candidates;
    for (GameObject* target : mission.usableTargets)
        if (target != nullptr && target->activeInHierarchy()) candidates.push_back(target);
    // With no active target the whole list is used, nulls included, which is why nulls are erased
    // after this line. That also keeps them out of the count below, so a null beside a single real
    // target does not pass for a second choice.
    if (candidates.empty()) candidates = mission.usableTargets;
    std::erase(candidates, nullptr);
    // Of A, B and C with B used last, A or C is drawn; if B is the only candidate it is used
    // again.
    if (candidates.size() > 1) std::erase(candidates, lastUsedTarget_);
    if (candidates.empty()) {
        log::Error("!!! this should never happen");
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(candidates.size())))];
}

void MissionsManager::StartOrContinueAMissionWithTitle(std::string_view title,
                                                       core::YardTrailerSeam& trailer) {
    (void)title;  // the trailer names its own job
    // This has to come first: it stops the old job's check and sets free roam, highlights the yard
    // and hides the zone, and the lines below then set the opposite for the new job. Run later, it
    // would undo them.
    KillMissionSilently();
    SetRoaming(core::RoamingState::OnMission);
    SetRadioButtonFlashState(false);
    // On a job the way leads to the destination, not back to the yard.
    if (YardDepotManager* yard = YardDepotManager::Instance()) yard->RemoveHighlightYard();
    if (core::VehicleSeam* truck = ActiveTruck()) activeVehicleTransform_ = truck->VehicleTransform();

    // Other kinds of trailer give null here. Their job still runs, but no cargo is recorded for
    // it.
    TrailerData* record = dynamic_cast<TrailerData*>(&trailer);
    bool isNew = false;
    std::shared_ptr<MissionData> job = JobOf(trailer, record, isNew);
    if (!job) {
        // The roaming state was already switched to OnMission above, so it is taken back when
        // there is no job to run.
        SetRoaming(core::RoamingState::FreeRoam);
        return;
    }
    currentActiveMission_ = job;
    activeTrailer_ = record;
    ClearTargetMarkers();

    // Only a new job draws a destination; a continued one keeps its own. The draw has to come
    // before lastUsedTarget_ is overwritten, because it compares against the previous target.
    if (isNew) job->electedTargetLocationTransform = ChooseDestination(*job);
    GameObject* destination = job->electedTargetLocationTransform;
    lastUsedTarget_ = destination;
    if (destination != nullptr) {
        ShowZoneAt(destination);
        AddTargetMarker(destination->transform().position());
    }
    // The check of an earlier job was stopped when that job ended or was dropped, so one check
    // runs at a time.
    missionCheck_ = StartRoutine(MissionStateCheck());

    // The list is rebuilt at every coupling. It is what the arrived cargo is measured against, so
    // items already destroyed by now do not lower the load percentage.
    job->cargoItemsAtStart.clear();
    if (record != nullptr) {
        for (GameObject* item : record->items) {
            if (item == nullptr || item->isDestroyed()) continue;
            job->cargoItemsAtStart.push_back(item);
            if (auto* cargo = item->GetComponent<ParentOnEnter>())
                cargo->simulatedWeight *= job->simulatedWeightMultiplier;
        }
    }

    if (timer != nullptr) {
        // The timer is cleared and hidden first, so a job without a deadline does not inherit the
        // one before it. A new job gets its full limit, a continued one the time it had left.
        timer->ResetTimer(-1.0f, nullptr);
        timer->Show(false);
        if (job->failWhenTimerRunsOut) {
            timer->ResetTimer(isNew ? static_cast<float>(job->timerToDeliverInSeconds) : job->remainingTime,
                              job);
            job->remainingTime = timer->currentTime;
        }
    }
    CustomStart(*job, record);
    Notice("Trailer attached! \n " + job->missionDescription, 2.0f, 0.1f, "UI-target");
}

void MissionsManager::CustomStart(const MissionData& mission, TrailerData* trailer) {
    if (mission.missionTitle == "BalloonMission") {
        RigidBody* body = trailer != nullptr && trailer->containerGo != nullptr
                              ? trailer->containerGo->GetComponentInChildren<RigidBody>(true)
                              : nullptr;
        if (body != nullptr) body->SetMass(40.0f);
    } else if (mission.missionTitle.empty()) {
        log::Warn("!!! Mission title was empty!");
    } else {
        log::Debug("!!! No custom start for this mission !");
    }
}

// --- Zone and markers ---

void MissionsManager::ShowZoneAt(GameObject* destination) {
    // The previous marker has to be hidden before shownMarker_ is overwritten, or nothing would
    // switch it off any more. A destination needs both of its children to use its own zone; with
    // just one of them the shared highlighter is moved there instead.
    HideZone();
    Transform* marker = destination->transform().Find("Drop-off Marker");
    Transform* zone = destination->transform().Find("Drop-off Zone");
    if (marker != nullptr && zone != nullptr) {
        shownMarker_ = &marker->gameObject();
        activeZone_ = zone->gameObject().GetComponent<BoxCollider>();
    } else if (targetHighlighter != nullptr) {
        targetHighlighter->transform().SetPositionAndRotation(destination->transform().position(),
                                                              destination->transform().rotation());
        shownMarker_ = targetHighlighter;
        activeZone_ = dropOffTargetBoxCollider;
    }
    if (shownMarker_ != nullptr) shownMarker_->SetActive(true);
}

void MissionsManager::HideZone() {
    if (shownMarker_ != nullptr) shownMarker_->SetActive(false);
    shownMarker_ = nullptr;
    activeZone_ = nullptr;
}

void MissionsManager::ClearTargetMarkers() {
    if (hud::MinimapManager* minimap = hud::MinimapManager::Instance())
        minimap->ClearMarkers(hud::kTargetMarkerType);
}

void MissionsManager::AddTargetMarker(const glm::vec3& position) {
    if (hud::MinimapManager* minimap = hud::MinimapManager::Instance())
        minimap->CreateMarker(hud::kTargetMarkerType, position, glm::vec3(1.0f), targetMarkerColor, true,
                              false);
}

// --- Running ---

bool MissionsManager::IsMissionDeliverable() const {
    // The cheap distance test comes before the zone test. It measures from the truck that was
    // active when the job started, and a distance of exactly proximityThreshold is already too
    // far.
    const MissionData* mission = GetCurrentActiveMission();
    if (mission == nullptr || mission->electedTargetLocationTransform == nullptr ||
        activeVehicleTransform_ == nullptr)
        return false;
    const float distance = glm::distance(activeVehicleTransform_->position(),
                                         mission->electedTargetLocationTransform->transform().position());
    if (distance >= proximityThreshold) return false;
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->IsTrailerInsideTheDropOffZone();
}

// EndMission stops this very routine through missionCheck_, so nothing but the return may follow
// that call.
Routine MissionsManager::MissionStateCheck() {
    for (;;) {
        co_await WaitForSecondsRealtime{kMissionCheckSeconds};
        if (IsMissionDeliverable()) {
            EndMission(true);
            co_return;
        }
    }
}

// Clearing the handle makes a second call do nothing, which matters because several ways of ending
// a job come through here.
void MissionsManager::StopMissionCheck() {
    if (missionCheck_) StopRoutine(missionCheck_);
    missionCheck_ = {};
}

// The total stays within 0 to 100: a hit of 25 on top of 90 gives 100, yet the indicator is told
// the full 25 along with the total. Without a job damage is ignored.
void MissionsManager::TakeDamage(float damageAmount) {
    MissionData* mission = GetCurrentActiveMission();
    if (mission == nullptr) return;
    mission->damageAmountPercent = std::clamp(mission->damageAmountPercent + damageAmount, 0.0f, 100.0f);
    log::Debug("!!! dmg total:{}", mission->damageAmountPercent);
    log::Debug("!!! dmg new:{}", damageAmount);
    if (auto* indicator = core::GameContext::Of(*this).Find<hud::DamageIndicatorBehaviourSingleton>())
        indicator->ShowDamage(damageAmount, mission->damageAmountPercent);
}

// Drops the job without pay, result screen or a new lastMission_. The job itself stays in
// jobsByTrailer_ for a later coupling. With no job it returns at once, so callers need not check
// first.
void MissionsManager::KillMissionSilently() {
    if (!currentActiveMission_) return;
    StopMissionCheck();
    SetRoaming(core::RoamingState::FreeRoam);
    HighlightYard();
    ClearTargetMarkers();
    HideZone();
    currentActiveMission_.reset();
    activeTrailer_ = nullptr;
    if (timer != nullptr) timer->Show(false);
}

void MissionsManager::MissionTimerEnded() {
    StartRoutine(TimeoutRoutine());
}

Routine MissionsManager::TimeoutRoutine() {
    co_await EndOfFrame{};
    const MissionData* mission = GetCurrentActiveMission();
    if (mission == nullptr) co_return;
    // Holding the job keeps it alive during the wait, so its address cannot be taken over by a new
    // job and the comparison below stays meaningful.
    const std::shared_ptr<MissionData> timedOut = currentActiveMission_;
    CustomEnd(*mission);
    // Without this the trailer could still be delivered during the two seconds and the job would
    // end as a success after its deadline.
    StopMissionCheck();
    co_await WaitForSecondsRealtime{2.0f};
    // A job dropped or swapped during the wait is not the one that ran out.
    if (currentActiveMission_ != timedOut) co_return;
    EndMission(false);
}

void MissionsManager::CustomEnd(const MissionData& mission) {
    if (mission.missionTitle == "MissileMission") {
        MissileGoesOff();
    } else if (mission.missionTitle.empty()) {
        log::Warn("!!! Mission title was empty!");
    } else {
        log::Debug("!!! No custom end for this mission !");
    }
}

// Needs activeTrailer_, which EndMission clears, so it has to run before the job is ended. Without
// a trailer and cargo there is only the sound and the notice.
void MissionsManager::MissileGoesOff() {
    if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::Explosion, 1.0f, 1.0f, false);
    Notice(kMissileTimeoutNotice, 3.0f, 0.3f, "UI-target");

    // The blast comes from just under the cargo the missile is; a trailer without cargo left blows up
    // from its own middle.
    GameObject* cargo = nullptr;
    if (activeTrailer_ != nullptr)
        for (GameObject* item : activeTrailer_->items)
            if (item != nullptr && !item->isDestroyed()) {
                cargo = item;
                break;
            }
    GameObject* trailer = activeTrailer_ != nullptr && activeTrailer_->controllerComp != nullptr
                              ? &activeTrailer_->controllerComp->gameObject()
                              : nullptr;
    const Transform* centreOf = cargo != nullptr     ? &cargo->transform()
                                : trailer != nullptr ? &trailer->transform()
                                                     : nullptr;
    if (centreOf == nullptr) return;
    // Two metres down along the object's own up axis, so that the force lifts the bodies as well
    // as pushing them outward.
    const glm::vec3 centre = centreOf->position() - 2.0f * centreOf->up();

    // Trailer, truck and everything on the trailer is thrown, each body once.
    std::vector<RigidBody*> bodies;
    // Cargo may hang below the trailer in the hierarchy and be found again through the item list.
    // A body listed twice would get the force twice.
    const auto collect = [&bodies](GameObject* root) {
        if (root == nullptr) return;
        std::vector<RigidBody*> found;
        root->GetComponentsInChildren<RigidBody>(found, true);
        for (RigidBody* b : found)
            if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
    };
    collect(trailer);
    if (core::VehicleSeam* truck = ActiveTruck(); truck != nullptr && truck->VehicleTransform() != nullptr)
        collect(&truck->VehicleTransform()->gameObject());
    if (activeTrailer_ != nullptr)
        for (GameObject* item : activeTrailer_->items)
            if (item != nullptr && !item->isDestroyed()) collect(item);
    for (RigidBody* body : bodies) body->AddExplosionForce(kMissileBlastForce, centre, kMissileBlastRadius);

    // What is left of the missile flies with the rest and is cleared away a little later.
    if (cargo != nullptr && cargo->GetComponent<hud::AutoSelfDestruct>() == nullptr)
        cargo->AddComponent<hud::AutoSelfDestruct>();
}

}  // namespace hv::driving
