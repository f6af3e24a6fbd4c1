/*
 * Carries out the button actions for trucks, trailers, sirens, refuelling, the radio and mission
 * rewards. RunDrivingAction picks a helper by the button's type and returns true for each type it
 * knows, even when the helper stopped early because a manager was absent or a condition failed.
 * The helpers look the managers up anew on each press and keep no state here; the siren's next
 * step is stored in the button itself. Trucks are reached through two interfaces, one for the
 * screens and one for the roster, and coupling, uncoupling and cargo loading need both.
 */
#include <fmt/format.h>

#include "core/buttons/button_action_helpers.h"
#include "core/buttons/button_actions.h"
#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/absent_manager_log.h"
#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/fuel_manager_seam.h"
#include "core/seams/ingame_radio_message_manager_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/refueling_button_seam.h"
#include "core/seams/reward_ads_manager_screens_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace hv::core {
namespace {

constexpr const char* kWaitingForSpecial =
    "Head back to the yard and hook up to the green zone marked trailer";

// Notes an absent manager under the caller's action name, so callers only have to test for null
// and need no note of their own.
VehicleManagerScreensSeam* Trucks(const char* action) {
    VehicleManagerScreensSeam* trucks = VehicleManagerScreensSeam::Instance();
    if (trucks == nullptr) NoteAbsent("VehicleManager", action);
    return trucks;
}

void ShowLockedPopup(const VehicleManagerScreensSeam& trucks, int index) {
    ShowPopup("Vehicle Locked!",
              fmt::format("Sorry but you need to drive {:.2f} more miles with any other car to "
                          "use this vehicle!",
                          trucks.MilesNeededVehicle(index)));
}

void KillMissionSilently() {
    if (MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance())
        missions->KillMissionSilently();
    else
        NoteAbsent("MissionsManager", "KillMissionSilently");
}

// The flip and the repair go through different interfaces and are tested separately, so one still
// runs when the other's manager is absent.
void FlipAndRepair() {
    if (VehicleManagerSeam* roster = VehicleManagerSeam::Instance())
        roster->FlipVehicle();
    else
        NoteAbsent("VehicleManager", "FlipVehicle");
    if (VehicleManagerScreensSeam* trucks = Trucks("RepairVehicle")) trucks->RepairVehicle();
}

// The siren button steps through Stinger, Wail, Yelp and off; a truck without a siren says so and stays off.
void CycleSiren(ButtonHandler& button) {
    VehicleManagerScreensSeam* trucks = Trucks("SetSiren");
    if (trucks == nullptr) return;
    if (!trucks->HasActiveVehicleGotSiren()) {
        trucks->SetSiren(SirenTypes::None);
        ShowPopup("Vehicle does not have a siren attached!", "This vehicle does not have a siren!");
        button.buttonActionType = ButtonType::ToggleSirenOff;
        return;
    }
    // The button's type names the step this press performs, and each case then stores the step for
    // the next press. A button at ToggleSirenWail sets Wail and becomes ToggleSirenYelp; the next
    // press sets Yelp and leaves ToggleSirenOff.
    switch (button.buttonActionType) {
        case ButtonType::ToggleSirenStinger:
            trucks->SetSiren(SirenTypes::Stinger);
            button.buttonActionType = ButtonType::ToggleSirenWail;
            break;
        case ButtonType::ToggleSirenWail:
            trucks->SetSiren(SirenTypes::Wail);
            button.buttonActionType = ButtonType::ToggleSirenYelp;
            break;
        case ButtonType::ToggleSirenYelp:
            trucks->SetSiren(SirenTypes::Yelp);
            button.buttonActionType = ButtonType::ToggleSirenOff;
            break;
        // RunDrivingAction sends only the four siren types here, so this case is ToggleSirenOff:
        // it silences the siren and starts the cycle over at Stinger.
        default:
            trucks->SetSiren(SirenTypes::None);
            button.buttonActionType = ButtonType::ToggleSirenStinger;
            break;
    }
}

void SelectTruck(int index) {
    VehicleManagerScreensSeam* trucks = Trucks("OnVehicleChanged");
    if (trucks == nullptr) return;
    // The lock is tested before anything changes, so a refused truck leaves the current truck, the
    // screen and the pause as they were.
    if (!trucks->CanUseVehicle(index)) {
        ShowLockedPopup(*trucks, index);
        return;
    }
    trucks->OnVehicleChanged(index, true);
    ShowOnly(ScreenType::Ingame);
    ResumeGame();
}

// There are three cases. In a map other than the picked one, the mission is ended and the level
// cleaned up first. Already in the picked map, the truck is swapped if needed and play resumes.
// Otherwise the picked map is set and entered from the start. A missing vehicle manager only skips
// the truck steps, while a missing game manager ends the action.
void PlayWithTruck(int truck) {
    GameManager* game = GameManager::Instance();
    VehicleManagerScreensSeam* trucks = Trucks("OnVehicleChanged");
    YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance();
    if (game == nullptr) {
        NoteAbsent("GameManager", "EnterGame");
        return;
    }
    // With map 1 entered and map 2 picked, the ids differ and this block runs; with map 2 entered
    // and picked, it is skipped.
    if (game->Flow().State() == GameState::InMap &&
        game->Flow().EnteredMapId() != game->Flow().ActiveMapId()) {
        // The level select picked another map than the one being played: leave this one and enter it.
        if (trucks != nullptr && !trucks->CanUseVehicle(truck)) {
            ShowLockedPopup(*trucks, truck);
            return;
        }
        KillMissionSilently();
        game->Flow().CleanupLevel();
    }
    // State and ids are read again rather than remembered, because the cleanup above may just have
    // run. What it leaves behind decides between resuming and entering.
    if (game->Flow().State() == GameState::InMap &&
        game->Flow().EnteredMapId() == game->Flow().ActiveMapId()) {
        if (trucks != nullptr && !trucks->CanUseVehicle(truck)) {
            ShowLockedPopup(*trucks, truck);
            return;
        }
        // Picking the truck already being driven skips this block, so its mission and the yard
        // stay as they are.
        if (trucks != nullptr && trucks->ActiveVehicleIndex() != truck) {
            trucks->OnVehicleChanged(truck, true);
            KillMissionSilently();
            if (YardDepotManagerSeam* depot = YardDepotManagerSeam::Instance()) depot->ResetYard();
        }
        ShowOnly(ScreenType::Ingame);
        if (yard != nullptr) yard->LeaveYard();
        ResumeGame();
    } else {
        RefreshHouseAds();
        game->Flow().SetInterstitialWanted(true);
        // The map the level select picked (map 0 when the truck selection was reached another way).
        game->Flow().SetMap(game->Flow().ActiveMapId());
        if (trucks != nullptr) trucks->OnVehicleChanged(truck, false);
        // Comes after the map and the truck have been set, so that both choices are in place when
        // the game is entered.
        game->Flow().EnterGame();
        if (yard != nullptr) yard->LeaveYard();
    }
    // Noted here once for both branches above, each of which skips LeaveYard when there is no
    // yard.
    if (yard == nullptr) NoteAbsent("YardDepotManager", "LeaveYard");
    ShowInterstitialIfDue();
}

// Without the refuel panel (its wait and advert) the refuel happens at once: the out-of-fuel screen must
// never hold the player.
void RefuelAtOnce() {
    if (FuelManagerSeam* fuel = FuelManagerSeam::Instance())
        fuel->ResetFuel();
    else
        NoteAbsent("FuelManager", "ResetFuel");
    // Runs even when the fuel manager was absent, so the player gets back to driving either way.
    ShowOnly(ScreenType::Ingame);
    if (GameManager* game = GameManager::Instance())
        game->Flow().ResumeAtFullSpeed();
    else
        NoteAbsent("GameManager", "SetPausedState");
}

void UnlockTruck(int truck) {
    VehicleManagerScreensSeam* trucks = Trucks("SetUnlocked");
    CurrencyManagerScreensSeam* cash = CurrencyManagerScreensSeam::Instance();
    if (trucks == nullptr) return;
    // Both managers are needed before a price is compared: without the currency manager nothing is
    // unlocked, so a truck is never given away unpaid here.
    if (cash == nullptr) {
        NoteAbsent("CurrencyManager", "RemoveCurrency");
        return;
    }
    const int price = trucks->PriceToUnlock(truck);
    const int balance = cash->Currency();
    // A balance equal to the price is enough. With a price of 500 and a balance of 350 the popup
    // asks for 150 more coins, and nothing is removed or unlocked.
    if (balance < price) {
        ShowPopup("Not Enough Coin!",
                  fmt::format("You need {} more coins to unlock this vehicle.", price - balance));
        return;
    }
    cash->RemoveCurrency(price);
    trucks->SetUnlocked(truck);
    // Refreshed last, so the screen is redrawn after both the payment and the unlock.
    trucks->RefreshVehicleSelectScreen();
}

void ShowTruckAtYard(int truck) {
    if (YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance())
        yard->ShowModel(truck);
    else
        NoteAbsent("YardDepotManager", "ShowModel");
    // Sets the selection only; OnVehicleChanged is not called here. It does not depend on the
    // yard, so the selection moves even when no model can be shown.
    if (VehicleManagerScreensSeam* trucks = Trucks("SetSelectedVehicleIndex")) {
        trucks->SetSelectedVehicleIndex(truck);
        trucks->RefreshVehicleSelectScreen();
    }
}

// A missing roster counts as "not allowed", so coupling and uncoupling both stop without a note of
// their own.
bool LinkingAllowed() {
    const VehicleManagerSeam* roster = VehicleManagerSeam::Instance();
    return roster != nullptr && !roster->LinkingUnlinkingDisabled();
}

// Does nothing when linking is disabled or a trailer is already coupled, so repeated presses do
// not restart the delivery of a coupled trailer.
void RecoupleTrailer() {
    VehicleManagerScreensSeam* trucks = Trucks("LinkTrailer");
    if (trucks == nullptr || !LinkingAllowed() || trucks->IsActiveVehicleCoupled()) return;
    KillMissionSilently();
    if (!trucks->LinkTrailer()) return;
    // Reached only after a successful link, so a failed try does not disable linking and can be
    // repeated.
    trucks->DisableLinkingUnlinking();
    YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance();
    YardTrailerSeam* trailer = yard != nullptr ? yard->GetActiveTrailer() : nullptr;
    // Without a yard or an active trailer the coupling still stands, but no delivery is started
    // and no trailer is marked as used.
    if (trailer != nullptr) {
        if (MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance())
            missions->StartOrContinueAMissionWithTitle(trailer->MissionTitle(), *trailer);
        else
            NoteAbsent("MissionsManager", "StartOrContinueAMissionWithTitle");
    }
    if (GameManager* game = GameManager::Instance()) game->SetIngameRepairTrailerButtonFlashState(false);
    // Set after the mission call, so that call receives the trailer with its earlier flag.
    if (trailer != nullptr) trailer->SetTrailerIsUsedBefore(true);
}

void UncoupleTrailer() {
    VehicleManagerScreensSeam* trucks = Trucks("DisableLinkingUnlinking");
    VehicleManagerSeam* roster = VehicleManagerSeam::Instance();
    if (trucks == nullptr || roster == nullptr || !LinkingAllowed() || !trucks->IsActiveVehicleCoupled())
        return;
    // While the roster reports linking as disabled, RecoupleTrailer returns early, so the trailer
    // just dropped is not coupled again by a quick second press.
    trucks->DisableLinkingUnlinking();
    roster->UnlinkTrailer();
    KillMissionSilently();
    if (YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance())
        yard->PrepareYardForRegularJobs();
    ShowIngameMessage("Trailer detached! \n Go to yard and link a trailer", 2.0f, 0.1f, true,
                      "UI-trailer-unlinked");
}

// At the yard the cargo button loads a fresh load onto the coupled trailer: the trailer is pulled back
// onto the hitch (which also mends a broken one) so the new items ride it, and a running delivery
// carries on counting the new load instead of the items that are gone.
void ReloadCargoAtYard(YardDepotManagerScreensSeam& yard) {
    VehicleManagerScreensSeam* trucks = Trucks("IsActiveVehicleCoupled");
    VehicleManagerSeam* roster = VehicleManagerSeam::Instance();
    if (trucks == nullptr || roster == nullptr) {
        // Trucks has already noted its own absence, so only the roster still needs a note here.
        if (roster == nullptr) NoteAbsent("VehicleManager", "RespawnTrailerItems");
        return;
    }
    // Loading needs a coupled trailer. Without one the player gets a hint and the yard is
    // highlighted, and neither trailer nor cargo is touched.
    if (!trucks->IsActiveVehicleCoupled()) {
        ShowIngameMessage("Link a trailer first to load cargo", 2.0f, 1.0f, false, "UI-trailer-unlinked");
        yard.HighlightYard();
        return;
    }
    GameManager* game = GameManager::Instance();
    // The trailer reset is a routine that the game manager has to run, so without it the reload
    // stops before anything has changed.
    if (game == nullptr) {
        NoteAbsent("GameManager", "ResetTrailer");
        return;
    }
    game->SetIngameRepairTrailerButtonFlashState(false);
    game->StartRoutine(roster->ResetTrailer(true, nullptr));
    roster->RespawnTrailerItems(nullptr);
    const MissionsManagerSeam* running = MissionsManagerSeam::Instance();
    YardTrailerSeam* trailer = yard.GetActiveTrailer();
    // The delivery is continued only when one is already active. Loading cargo without a mission
    // does not start one.
    if (running != nullptr && running->HasActiveMission() && trailer != nullptr) {
        if (MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance())
            missions->StartOrContinueAMissionWithTitle(trailer->MissionTitle(), *trailer);
    }
    ShowIngameMessage("Trailer attached & cargo spawned!", 2.0f, 0.1f, true, "UI-load");
}

// A missing yard manager is treated like being away from the yard, so the question is shown in
// both cases. "Teleport" runs the same steps as the flip button, and "Continue" only highlights
// the yard.
void RespawnCargo() {
    YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance();
    if (yard != nullptr && yard->IsVehicleCloseToYard()) {
        ReloadCargoAtYard(*yard);
        return;
    }
    ShowQuestionPopup(
        "You Are Not At Yard!", " Do you want to teleport to yard to get new cargo? ",
        [] { FlipAndRepair(); },
        [] {
            // Looked up again instead of capturing the pointer from above, which may be null or no
            // longer valid by the time the player answers.
            if (YardDepotManagerScreensSeam* y = YardDepotManagerScreensSeam::Instance()) y->HighlightYard();
        },
        "Teleport", "Continue");
}

// Gives the first answer that fits: the description of the active mission, a hint to go to the
// yard, or the offer of a special delivery. The button stops flashing in each case, before any of
// these is chosen.
void RadioButton() {
    IngameRadioMessageManagerSeam* radio = IngameRadioMessageManagerSeam::Instance();
    if (radio != nullptr) radio->SetIngameRadioButtonFlashState(false);
    MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance();
    if (missions == nullptr) {
        NoteAbsent("MissionsManager", "PickSpecialMission");
        return;
    }
    if (const std::optional<std::string> description = missions->ActiveMissionDescription()) {
        ShowPopup("Your Current Mission", *description);
        return;
    }
    const std::optional<std::string> special = missions->PickSpecialMission();
    YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance();
    const bool waiting = yard != nullptr && yard->WaitingForSpecialMission();
    // Waiting for an accepted special mission takes priority over a new pick, so no second offer
    // is made meanwhile. The hint then points at the marked trailer instead of announcing a
    // regular delivery.
    if (!special || waiting) {
        ShowIngameMessage(waiting ? kWaitingForSpecial
                                  : "New Delivery is available at yard. Go to the yard and link a trailer",
                          3.0f, 1.0f, false, "UI-load");
        return;
    }
    // The radio is required only from here on; the popup and the hints above work without it.
    if (radio == nullptr) {
        NoteAbsent("IngameRadioMessageManager", "ShowMessage");
        return;
    }
    // The title is copied into the accept callback because `special` ends with this function,
    // while the player may answer later. Declining does nothing.
    radio->ShowMessage(
        "Special Delivery!", "A new delivery job is available at the yard!",
        [title = *special] {
            if (YardDepotManagerScreensSeam* y = YardDepotManagerScreensSeam::Instance())
                y->PrepareYardForSpecialMission(title);
            ShowIngameMessage(kWaitingForSpecial, 3.0f, 1.0f, false, "UI-load");
        },
        [] {}, "Accept", "Decline");
}

// Gives the reward, then returns to the game. With `alsoNotify` false it ends there, leaving out
// the message, the notification and the switch to free roam.
void TakeRegularReward(bool alsoNotify) {
    MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance();
    if (missions != nullptr)
        missions->GiveRegularReward();
    else
        NoteAbsent("MissionsManager", "GiveRegularReward");
    ShowOnly(ScreenType::Ingame);
    ResumeGame();
    if (!alsoNotify) return;
    // Read after the reward was given. Without a missions manager or a completed mission the
    // message reports an amount of 0 instead of failing.
    const double reward = missions != nullptr && missions->GetLastCompletedMission()
                              ? missions->GetLastCompletedMission()->relativeReward
                              : 0.0;
    ShowIngameMessage("Mission finished! \n You earned " + FormatThousands(reward) + " cash.", 5.0f, 1.0f,
                      false, "UI-phone-active");
    if (missions != nullptr) missions->ShowAfterMissionRewardNotification();
    if (GameManager* game = GameManager::Instance()) game->Flow().SetRoaming(RoamingState::FreeRoam);
}

}  // namespace

// Gives code outside this file a way to the helper in the unnamed namespace, so the coupling key
// and the RepairTrailer button follow the same steps.
void CoupleTrailer() {
    RecoupleTrailer();
}

bool RunDrivingAction(ButtonHandler& button) {
    switch (button.buttonActionType) {
        case ButtonType::FlipVehicle:
            FlipAndRepair();
            return true;
        case ButtonType::ToggleSirenStinger:
        case ButtonType::ToggleSirenWail:
        case ButtonType::ToggleSirenYelp:
        case ButtonType::ToggleSirenOff:
            CycleSiren(button);
            return true;
        case ButtonType::SelectTruck1:
        case ButtonType::SelectTruck2:
        case ButtonType::SelectTruck3:
        case ButtonType::SelectTruck4:
            // The index is the distance from SelectTruck1: SelectTruck3 gives 2. This needs
            // SelectTruck1 to SelectTruck4 to stay consecutive and in order in the enum.
            SelectTruck(static_cast<int>(button.buttonActionType) -
                        static_cast<int>(ButtonType::SelectTruck1));
            return true;
        case ButtonType::SelectTruck5:
            // The index is written out, so SelectTruck5 need not follow SelectTruck4 in the enum.
            SelectTruck(4);
            return true;
        case ButtonType::PlayPressedOnTruckWithParam:
            PlayWithTruck(button.intPassParameter);
            return true;
        case ButtonType::UnlockPressedOnTruckWithParam:
            UnlockTruck(button.intPassParameter);
            return true;
        case ButtonType::TruckIconSelect:
            ShowTruckAtYard(button.intPassParameter);
            return true;
        case ButtonType::DoRefuel:
            // The refuel panel handles the press when it is there; otherwise the tank is reset
            // directly.
            if (RefuelingButtonSeam* refuel = RefuelingButtonSeam::Instance())
                refuel->RefuelButtonClick();
            else
                RefuelAtOnce();
            return true;
        case ButtonType::ToggleSpecialAction:
            if (VehicleManagerSeam* roster = VehicleManagerSeam::Instance())
                roster->ToggleSpecialAction();
            else
                NoteAbsent("VehicleManager", "ToggleSpecialAction");
            return true;
        case ButtonType::RepairTrailer:
            RecoupleTrailer();
            return true;
        case ButtonType::UnlinkTrailer:
            UncoupleTrailer();
            return true;
        case ButtonType::RespawnTrailerItems:
            RespawnCargo();
            return true;
        case ButtonType::RadioButton:
            RadioButton();
            return true;
        case ButtonType::LevelCompletedReward:
            TakeRegularReward(true);
            return true;
        case ButtonType::LevelCompletedX5:
            if (RewardAdsManagerScreensSeam* rewards = RewardAdsManagerScreensSeam::Instance())
                rewards->ShowRewardAd("reward_5x");
            else
                NoteAbsent("RewardAdsManager", "ShowRewardAd");
            // Runs on the same press, whether or not an advert could be requested, and without the
            // message and the roaming change of the plain reward button.
            TakeRegularReward(false);
            return true;
        case ButtonType::RadioYesButton:
            if (auto* radio = IngameRadioMessageManagerSeam::Instance()) radio->OnYesClick();
            return true;
        case ButtonType::RadioNoButton:
            if (auto* radio = IngameRadioMessageManagerSeam::Instance()) radio->OnNoClick();
            return true;
        default:
            // Tells RunButtonAction to go on to the options group.
            return false;
    }
}

}  // namespace hv::core
