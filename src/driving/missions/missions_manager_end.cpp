
/*
 * Ends deliveries and pays for them, and guides a player without a job back to the yard.
 * EndMission counts the cargo and works out the pay while the zone still stands, keeps the job as
 * lastMission_, clears the running state and opens the result screen. The money is added
 * separately by GiveRegularReward or Give4XMoreReward, which read lastMission_. Two endless
 * routines work beside this: ReturnToYardNag counts down to a reminder while no trailer is
 * coupled, and AtYardCheck drives the link button near the yard.
 */
#include "core/game/game_manager.h"
#include "core/game/input_words.h"
#include "core/screens/button_flash.h"
#include "core/seams/currency_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/ingame_radio_message_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "driving/missions/mission_reward.h"
#include "driving/missions/missions_manager.h"
#include "driving/missions/timer_behaviour.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"

namespace hv::driving {
namespace {

core::VehicleSeam* ActiveTruck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    return roster != nullptr ? roster->GetActiveVehicle() : nullptr;
}

// Without a vehicle manager the truck counts as uncoupled, so the yard reminder keeps counting
// down.
bool TruckIsCoupled() {
    const core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
    return trucks != nullptr && trucks->IsActiveVehicleCoupled();
}

void Notice(std::string_view text, float seconds, float fade, std::string_view icon) {
    if (core::IngameMessageManagerSeam* notices = core::IngameMessageManagerSeam::Instance())
        notices->ShowIngameMessage(text, seconds, fade, true, icon);
}

// A missing store or key reads as false, so a prompt that was never recorded counts as not shown
// yet.
bool PrefFlag(const char* key) {
    const PreferenceStore* store = PreferenceStore::Instance();
    return store != nullptr && store->GetInt(key, 0) != 0;
}

}  // namespace

// An item has arrived when it lies less than kCargoReach from the truck and its box colliders are
// fully inside the zone. Boxes and zone are compared as axis-aligned world boxes, so a turned zone
// counts as the larger box around it. Without a zone nothing arrives.
void MissionsManager::CalculateRemainingCargoAtTheTargetComparedToStartingItemsPercent(MissionData& mission) {
    mission.cargoItemsAtTheEnd.clear();
    const std::optional<core::Bounds> zone = TargetHighlighterBounds();
    core::VehicleSeam* truck = ActiveTruck();
    const Transform* truckTransform = truck != nullptr ? truck->VehicleTransform() : activeVehicleTransform_;
    for (GameObject* item : mission.cargoItemsAtStart) {
        // A destroyed item is skipped but still counts in cargoItemsAtStart, so it lowers the
        // percentage as lost cargo does.
        if (item == nullptr) {
            log::Debug("!!! this is an item destroyed on the way ");
            continue;
        }
        log::Debug("!!! item at start{}", item->name());
        const bool close =
            truckTransform != nullptr &&
            glm::distance(item->transform().position(), truckTransform->position()) < kCargoReach;
        std::vector<core::Bounds> boxes;
        std::vector<BoxCollider*> colliders;
        item->GetComponentsInChildren<BoxCollider>(colliders, true);
        boxes.reserve(colliders.size());
        for (const BoxCollider* box : colliders) boxes.push_back(WorldBoundsOf(*box));
        if (close && zone && core::GameManager::DoesBoxColFullyContainsTheColliders(*zone, boxes)) {
            mission.cargoItemsAtTheEnd.push_back(item);
            log::Debug("!!! item is in {}", item->name());
        } else {
            log::Debug("!!! item is not close {}", item->name());
        }
    }
    log::Debug("!!! item at start {} item at end {}", mission.cargoItemsAtStart.size(),
               mission.cargoItemsAtTheEnd.size());
    // The result is cut to a whole percent: 2 of 3 items give 66, not 66.7.
    mission.loadPercent = CargoPercent(static_cast<int>(mission.cargoItemsAtStart.size()),
                                       static_cast<int>(mission.cargoItemsAtTheEnd.size()));
}

int MissionsManager::CalculateRelativeReward(MissionData& mission) {
    // The count has to run first, because it writes the loadPercent that the pay is worked out
    // from.
    CalculateRemainingCargoAtTheTargetComparedToStartingItemsPercent(mission);
    const MissionPay pay =
        CalculatePay(mission.coinRewardAmount, mission.minRewardAmount, mission.loadPercent,
                     mission.damageAmountPercent, mission.missionTimer);
    mission.timeReward = pay.timeReward;
    mission.relativeReward = pay.relativeReward;
    return pay.cargoPay;
}

// A second call for the same job finds no active one and returns, so a job is counted and shown
// once.
void MissionsManager::EndMission(bool successState) {
    if (!currentActiveMission_) return;
    std::shared_ptr<MissionData> mission = currentActiveMission_;
    // This has to come before HideZone, which forgets the zone the cargo is measured against. It
    // also runs for failed jobs, as the result figures are read from the job either way.
    CalculateRelativeReward(*mission);
    mission->isSuccessful = successState;
    lastMission_ = mission;
    // The job is cleared before the trailer is unlinked and the yard reset, so a
    // KillMissionSilently call coming from those steps would find nothing to drop. The local
    // pointer keeps the job usable to the end of the method.
    currentActiveMission_.reset();
    activeTrailer_ = nullptr;
    core::GameManager* game = core::GameManager::Instance();
    if (game != nullptr) game->Flow().SetRoaming(core::RoamingState::FreeRoam);
    StopMissionCheck();
    if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
        yard->HighlightYard();
    ClearTargetMarkers();
    HideZone();
    SetRadioButtonFlashState(true);

    if (successState) {
        // The count is raised before MaybeOfferRatingPrompt reads it, so the delivery just
        // completed already counts towards the prompt.
        if (game != nullptr)
            game->SetCompletedMissionsSuccessfullyCount(game->CompletedMissionsSuccessfullyCount() + 1);
        CustomReward(*mission);
    }
    if (core::VehicleSeam* truck = ActiveTruck(); truck != nullptr && truck->Body() != nullptr) {
        truck->Body()->SetVelocity(glm::vec3(0.0f));
        truck->Body()->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance()) roster->UnlinkTrailer();
    if (core::YardDepotManagerSeam* yard = core::YardDepotManagerSeam::Instance()) yard->ResetYard();
    if (timer != nullptr) timer->Show(false);
    MaybeOfferRatingPrompt();
    // lastMission_ is already set at this point, so the result screen can ask
    // GetLastCompletedMission for its figures.
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::LevelCompleted, true);
    log::Info("Delivery \"{}\" {}: {:.0f} s, cargo {:.0f} %, damage {:.0f} %, pay {:.0f}",
              mission->missionTitle, successState ? "completed" : "failed", mission->missionTimer,
              mission->loadPercent, mission->damageAmountPercent, mission->relativeReward);
}

// Only logs; it adds no money for any title.
void MissionsManager::CustomReward(const MissionData& mission) {
    if (mission.missionTitle.empty())
        log::Warn("!!! Mission title was empty!");
    else if (mission.missionTitle != "RegularDeliveryMission")
        log::Debug("!!! No custom reward for this mission !");
}

// Gathers the inputs and leaves the decision to RatingPromptToOffer. The preference flags are only
// read here, so showing a prompt does not mark it as shown in this method.
void MissionsManager::MaybeOfferRatingPrompt() {
    core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr) return;
    RatingPromptInputs in;
    in.completedMissions = game->CompletedMissionsSuccessfullyCount();
    in.rateTimer = game->Pacing().RateCountdown();
    in.isFirstSession = game->IsFirstSession();
    in.hasHadRatePrompt = PrefFlag("has_had_rate_prompt");
    in.hasHadRepeatedRatePrompt = PrefFlag("has_had_repeated_rate_prompt");
    in.hasSubmittedHighRating = PrefFlag("has_submitted_high_rating");
    const RatingPromptKind kind = RatingPromptToOffer(in);
    if (kind == RatingPromptKind::None) return;
    if (offerRatingPrompt)
        offerRatingPrompt(kind == RatingPromptKind::Repeated);
    else
        log::Debug("A rating prompt is due ({}) but no rating prompt is in the scene",
                   kind == RatingPromptKind::Repeated ? "repeated" : "first");
}

void MissionsManager::GiveRegularReward() {
    const MissionData* mission = GetLastMission();
    if (mission == nullptr) return;
    // The fraction is cut off, as in paidTotal: 1234.7 pays 1234. No paid state is kept, so each
    // call adds the pay again.
    if (core::CurrencyManagerSeam* currency = core::CurrencyManagerSeam::Instance())
        currency->AddCurrency(static_cast<int>(mission->relativeReward));
    else
        log::Warn("No currency manager: the delivery pay of {} was not paid",
                  static_cast<int>(mission->relativeReward));
}

void MissionsManager::Give4XMoreReward() {
    const MissionData* mission = GetLastMission();
    if (mission == nullptr) return;
    if (core::CurrencyManagerSeam* currency = core::CurrencyManagerSeam::Instance())
        currency->AddCurrency(4 * static_cast<int>(mission->relativeReward));
}

void MissionsManager::ShowAfterMissionRewardNotification() {
    const VehicleManager* trucks = VehicleManager::Instance();
    if (trucks == nullptr || !trucks->IsTherePurchasableTruck()) return;
    core::IngameRadioMessageManagerSeam* radio = core::IngameRadioMessageManagerSeam::Instance();
    if (radio == nullptr) return;
    radio->ShowMessage(
        "Radio Transmission", "New Truck available for purchase. There is a new job at the yard.", [] {},
        [] {
            // The managers are looked up when the button is pressed, not captured beforehand,
            // because the message may stay open while they change.
            if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
                screens->SetScreen(core::ScreenType::TruckSelect, true);
            if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
                yard->GotoYard();
        },
        "Continue Driving", "Buy A New Vehicle");
}

void MissionsManager::SetLinkButtonFlashState(bool isFlashing) {
    // AtYardCheck calls this several times a second. Without the early return PlayForward would be
    // called again at each of those checks.
    if (isFlashing == isLinkButtonFlashing_) return;
    isLinkButtonFlashing_ = isFlashing;
    if (linkButtonTween == nullptr) return;
    if (isFlashing)
        linkButtonTween->PlayForward();
    else
        linkButtonTween->ResetAndDisable();
}

void MissionsManager::SetUnlinkButtonFlashState(bool isFlashing) {
    if (isFlashing == isUnlinkButtonFlashing_) return;
    isUnlinkButtonFlashing_ = isFlashing;
    if (unlinkButtonTween == nullptr) return;
    if (isFlashing)
        unlinkButtonTween->PlayForward();
    else
        unlinkButtonTween->ResetAndDisable();
}

void MissionsManager::SetRadioButtonFlashState(bool isFlashing) {
    // Unlike the link and unlink buttons this passes on every call, even when the state is
    // unchanged.
    isRadioButtonFlashing_ = isFlashing;
    if (core::IngameRadioMessageManagerSeam* radio = core::IngameRadioMessageManagerSeam::Instance())
        radio->SetIngameRadioButtonFlashState(isFlashing);
}

// Counts frame time only while no trailer is coupled. The first reminder comes after the 30
// seconds notificationTimer_ starts with, later ones after 70; a coupled trailer holds the timer
// at 70, so uncoupling starts a full wait.
Routine MissionsManager::ReturnToYardNag() {
    for (;;) {
        if (!TruckIsCoupled()) {
            notificationTimer_ -= time().deltaTime;
            if (notificationTimer_ < 0.0f) {
                notificationTimer_ = 70.0f;
                Notice(core::TouchOrKeys("New work at the yard!\nTap jobs to get new work!",
                                         "New work at the yard!\nClick jobs to get new work!"),
                       4.0f, 0.3f, "UI-load");
            }
        } else {
            notificationTimer_ = 70.0f;
        }
        co_await NextFrame{};
    }
}

// The link button flashes while the truck is near the yard without a trailer, and stops once it is
// coupled or drives away.
Routine MissionsManager::AtYardCheck() {
    for (;;) {
        co_await WaitForSecondsRealtime{kYardCheckSeconds};
        const core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance();
        if (yard != nullptr && ActiveTruck() != nullptr && yard->IsVehicleCloseToYard()) {
            if (!TruckIsCoupled()) {
                SetLinkButtonFlashState(true);
            } else {
                SetLinkButtonFlashState(false);
                // The notice appears once per visit: isCurrentLocationYard_ is set right after it
                // and cleared only when the truck is no longer near the yard. A truck that arrives
                // with a job sets the flag without a notice.
                if (GetCurrentActiveMission() == nullptr && !isCurrentLocationYard_)
                    Notice("Load The Truck", 3.0f, 0.1f, "UI-load");
                isCurrentLocationYard_ = true;
            }
        } else {
            isCurrentLocationYard_ = false;
            SetLinkButtonFlashState(false);
        }
    }
}

}  // namespace hv::driving
