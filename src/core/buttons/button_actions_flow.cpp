/*
 * Carries out the button actions that move the player between screens: yard, pause, menus, control
 * choice, ad consent and rating. RunFlowAction switches on the button's action type, calls a
 * helper or a manager directly, and returns false for types it has no case for. Managers are
 * fetched through Instance() at the moment of the tap and tested for null before use; in many
 * places a missing one is reported with NoteAbsent and the rest of the action still runs. Choosing
 * controls takes two taps: ChooseControlMethod stores the method and asks for the hand, then
 * SetHanded returns to the road.
 */
#include <string>

#include "core/buttons/button_action_helpers.h"
#include "core/buttons/button_actions.h"
#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/game/input_words.h"
#include "core/save/save_data_manager.h"
#include "core/screens/absent_manager_log.h"
#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/analytics_manager_screens_seam.h"
#include "core/seams/camera_manager_screens_seam.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/personalisation_manager_seam.h"
#include "core/seams/rating_popup_manager_seam.h"
#include "core/seams/reward_ads_manager_screens_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace hv::core {
namespace {

constexpr const char* kAboutText =
    "[b]Haulvane Simulator[/b]\n"
    "Design, code and trucks by the Haulvane team.\n"
    "Interface font: DejaVu Sans.\n"
    "Thanks for driving with us!";

// The screen switches before the yard is asked for, so truck selection still appears when there is
// no yard manager; only the GotoYard call is then left out and noted.
void GoToYardSelect() {
    ShowOnly(ScreenType::TruckSelect);
    if (YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance())
        yard->GotoYard();
    else
        NoteAbsent("YardDepotManager", "GotoYard");
}

// Applies the method to the running game and records it in the save. The two halves are
// independent: without a game manager the choice is still saved, and without a save manager it
// still applies to the current game.
void ChooseControlMethod(ControlMethods method) {
    if (GameManager* game = GameManager::Instance()) game->SetControlMethod(method);
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        // Both fields are set before SaveData is called, so one save covers the flag and the
        // method together.
        save->playerAnalytics.hasSelectedControls = true;
        save->playerSettings.controlMethod = method;
        save->SaveData();
    } else {
        NoteAbsent("SaveDataManager", "SaveData");
    }
    // The two answers, LeftHandedMode and RightHandedMode, end in SetHanded, which shows the
    // in-game screen and calls ResumeGame.
    ShowOnly(ScreenType::LRHandedScreen);
    RecalibrateTilt();
    // The truck stays stopped until the hand question is answered too (it covers the road).
}

// Has three outcomes, tested in this order. Without a touch screen it shows the keyboard help;
// with one and no active controller it opens the control choice; with one and an active controller
// it refuses with a toast, and adds the keyboard help if the main controller is a keyboard.
void ChangeControls() {
    InputManagerScreensSeam* keys = InputManagerScreensSeam::Instance();
    if (!TouchScreenPresent()) {
        // Keys or a controller drive: there is no touch layout to choose, so show what the keys do.
        if (keys != nullptr)
            keys->ShowKeyboardHelpPopup();
        else
            NoteAbsent("InputManager", "ShowKeyboardHelpPopup");
        return;
    }
    const InputManagerSeam* input = InputManagerSeam::Instance();
    // A missing input manager counts as no active controller, so the choice screen still opens.
    if (input == nullptr || !input->IsControllerActive()) {
        ShowOnly(ScreenType::ControlSelect);
        return;
    }
    if (NativeBridgeSeam* bridge = NativeBridgeSeam::Instance())
        bridge->ShowToast("You can only change controls while playing in touch mode!", 5.0f);
    // The search is case-sensitive, so the controller's name must contain "keyboard" in lower case
    // for the help to follow the toast.
    if (InputManagerScreensSeam* screensInput = InputManagerScreensSeam::Instance();
        screensInput != nullptr && screensInput->MainControllerName().find("keyboard") != std::string::npos)
        screensInput->ShowKeyboardHelpPopup();
}

// A map picked on the level select opens that map's yard on truck selection; its drive button then
// enters the map (the player picks the truck before the first drive, not after it), also when another
// map is being played.
void StartMap(int map, bool refreshHouseAds) {
    // This comes before the game manager check, so the refresh happens even when the map cannot be
    // set.
    if (refreshHouseAds) RefreshHouseAds();
    GameManager* game = GameManager::Instance();
    // Without a game manager the function stops here and the current screen stays up, as there
    // would be no map to drive after picking a truck.
    if (game == nullptr) {
        NoteAbsent("GameManager", "SetMap");
        return;
    }
    // The interstitial flag and the map are set before the saved vehicle selection is loaded and
    // the yard is shown, so those later steps run with the new map already chosen.
    game->Flow().SetInterstitialWanted(true);
    game->Flow().SetMap(map);
    if (VehicleManagerScreensSeam* vehicles = VehicleManagerScreensSeam::Instance())
        vehicles->LoadSavedVehicleSelection();
    else
        NoteAbsent("VehicleManager", "LoadSavedVehicleSelection");
    GoToYardSelect();
}

// Ends the control choice: left passes false and right passes true. The in-game screen and
// ResumeGame do not depend on the game manager being found here, so the question screen is left in
// either case.
void SetHanded(bool rightHanded) {
    if (GameManager* game = GameManager::Instance()) game->SetHandedMode(rightHanded, true);
    ShowOnly(ScreenType::Ingame);
    ResumeGame();
}

// Reads the consent answer from the ad manager, reports it to analytics, then closes the consent
// screen and opens the menu with a banner. A missing analytics, save or consent manager skips only
// its own part; the menu opens regardless.
void ContinuePersonalised() {
    AnalyticsManagerScreensSeam* analytics = AnalyticsManagerScreensSeam::Instance();
    const AdManagerSeam* ads = AdManagerSeam::Instance();
    std::string prefix;
    // A missing ad manager counts as declined, so personalisation is never reported as accepted
    // without a grant.
    if (ads != nullptr && ads->isGrantedPersonalisation()) {
        if (AdManagerScreensSeam* adScreens = AdManagerScreensSeam::Instance())
            adScreens->SetPersonalisationGranted(true);
        if (analytics != nullptr) analytics->SetUserProperty("personalised", "yes");
        prefix = "accepted_";
    } else {
        if (analytics != nullptr) analytics->SetUserProperty("personalised", "no");
        prefix = "declined_";
    }
    const SaveDataManager* save = SaveDataManager::Instance();
    // The launch count becomes part of the event value: an accepted answer with 3 launches logs
    // "accepted_3_launch", and a declined one with no save manager logs "declined_0_launch".
    const int launches = save != nullptr ? save->playerAnalytics.totalLaunches : 0;
    if (analytics != nullptr)
        analytics->LogEvent("personalisation", prefix + std::to_string(launches) + "_launch");
    else
        NoteAbsent("AnalyticsManager", "LogEvent");
    if (PersonalisationManagerSeam* consent = PersonalisationManagerSeam::Instance())
        consent->HidePersonalisationScreen();
    ShowOnly(ScreenType::Menu);
    if (AdManagerSeam* banner = AdManagerSeam::Instance()) banner->ShowBannerAd(0, false);
}

// Runs fn on the manager named by the template argument, or notes its absence. Seam needs a static
// Instance() that returns a pointer; fn receives a reference, so the lambdas below need no null
// check. The two strings serve only the absence note and must be kept in step with the call by
// hand. fn is called before With returns, never stored.
template <class Seam, class Fn>
void With(const char* manager, const char* action, Fn&& fn) {
    if (Seam* seam = Seam::Instance())
        fn(*seam);
    else
        NoteAbsent(manager, action);
}

}  // namespace

// The result tells whether the type has a case here, not whether anything happened: a missing
// manager still gives true. A new case must therefore return true itself, or its type is taken for
// one that belongs elsewhere.
bool RunFlowAction(ButtonHandler& button) {
    GameManager* game = GameManager::Instance();
    switch (button.buttonActionType) {
        // Despite its name, GoMainMenu leads to truck selection in the yard; ShowMainMenu is the
        // case that opens ScreenType::Menu.
        case ButtonType::GoMainMenu:
        case ButtonType::ShowTruckSelect:
            GoToYardSelect();
            return true;
        case ButtonType::MoreGames:
            if (game != nullptr) game->OpenMoreGamesLink();
            return true;
        case ButtonType::NextCameraAngle:
            With<CameraManagerScreensSeam>("CameraManager", "NextCameraAngle",
                                           [](auto& camera) { camera.NextCameraAngle(); });
            return true;
        case ButtonType::PauseGame:
            ShowOnly(ScreenType::Pause);
            if (game != nullptr) game->Flow().SetPausedState(true);
            return true;
        case ButtonType::UnPauseGame:
            ShowOnly(ScreenType::Ingame);
            // Tilt is recalibrated before the game resumes, so the recalibration is done by the
            // time driving starts again.
            RecalibrateTilt();
            ResumeGame();
            RefreshHouseAds();
            return true;
        case ButtonType::PopupMessageYesButton:
            With<MessagePopupManagerSeam>("MessagePopupManager", "OnYesClick",
                                          [](auto& p) { p.OnYesClick(); });
            return true;
        case ButtonType::PopupMessageNoButton:
            With<MessagePopupManagerSeam>("MessagePopupManager", "OnNoClick", [](auto& p) { p.OnNoClick(); });
            return true;
        case ButtonType::BackscreenQuit:
            Application::Quit();
            return true;
        case ButtonType::BackscreenResume:
            // Closes the back screen by clearing its state, the same state that GoBack toggles.
            if (game != nullptr) game->Flow().SetBackscreenState(false);
            return true;
        case ButtonType::BackscreenRate:
            if (game != nullptr) game->OpenRateLink();
            return true;
        case ButtonType::SelectJoystickControls:
            ChooseControlMethod(ControlMethods::Joystick);
            return true;
        case ButtonType::SelectTiltControls:
            ChooseControlMethod(ControlMethods::Tilt);
            return true;
        case ButtonType::SelectWheelControls:
            ChooseControlMethod(ControlMethods::Wheel);
            return true;
        case ButtonType::ChangeControls:
            ChangeControls();
            return true;
        case ButtonType::StartMap0:
            StartMap(0, true);
            return true;
        case ButtonType::StartMap1:
            StartMap(1, false);
            return true;
        case ButtonType::GoLevelSelect:
            RefreshHouseAds();
            ShowOnly(ScreenType::LevelSelect);
            return true;
        case ButtonType::ShowAboutDialog:
            ShowPopup("About", kAboutText);
            return true;
        case ButtonType::ToggleHandedMode:
            // Flips the hand without changing the screen or resuming the game, unlike the two
            // explicit choices below, which go through SetHanded.
            if (game != nullptr) game->ToggleHandedMode();
            return true;
        case ButtonType::LeftHandedMode:
            SetHanded(false);
            return true;
        case ButtonType::RightHandedMode:
            SetHanded(true);
            return true;
        case ButtonType::AdPersonalisationContinuePersonalised:
            ContinuePersonalised();
            return true;
        case ButtonType::AdPersonalisationTogglePersonalisation:
        case ButtonType::AdPersonalisationTogglePreferences:
            return true;  // the toggles keep their own state; the button only taps
        case ButtonType::FreeCash:
            log::Debug("!!! Show Reward Ad Button");
            if (RewardAdsManagerScreensSeam* rewards = RewardAdsManagerScreensSeam::Instance())
                rewards->ShowRewardAd("free_coin");
            else  // no reward videos in this build: say so rather than let the tap go nowhere
                ShowPopup("Free Cash", "No reward video is available right now. Try again later!");
            return true;
        case ButtonType::ClickLockSkipButton:
            if (ScreenManagerSeam* screens = ScreenManagerSeam::Instance())
                screens->HideScreen(ScreenType::ClickLock);
            return true;
        case ButtonType::Rate1Star:
        case ButtonType::Rate2Star:
        case ButtonType::Rate3Star:
        case ButtonType::Rate4Star:
        case ButtonType::Rate5Star: {
            // Turns the action type into a star count by its distance from Rate1Star: Rate3Star is
            // 124 and Rate1Star is 122, so 124 - 122 + 1 = 3. This needs the five enum values to
            // stay consecutive and in rising order.
            const int stars =
                static_cast<int>(button.buttonActionType) - static_cast<int>(ButtonType::Rate1Star) + 1;
            With<RatingPopupManagerSeam>("RatingPopupManager", "SetStarLevel",
                                         [stars](auto& rating) { rating.SetStarLevel(stars); });
            return true;
        }
        case ButtonType::SubmitRate:
            With<RatingPopupManagerSeam>("RatingPopupManager", "SubmitRating",
                                         [](auto& r) { r.SubmitRating(); });
            return true;
        case ButtonType::SkipRate:
            With<RatingPopupManagerSeam>("RatingPopupManager", "HideScreen", [](auto& r) { r.HideScreen(); });
            return true;
        case ButtonType::ShowMainMenu:
            // The game stays paused behind the menu; the level select's drive button picks it up again.
            if (game != nullptr) game->Flow().SetPausedState(true);
            ShowOnly(ScreenType::Menu);
            return true;
        case ButtonType::GoBack:
            // Flow's GoBack is tried first. When it returns false, the back screen is toggled
            // instead, so a tap opens it if closed and closes it if open. Without a game manager
            // the tap does nothing but still counts as handled.
            if (game != nullptr && !game->Flow().GoBack())
                game->Flow().SetBackscreenState(!game->Flow().IsBackscreenOpen());
            return true;
        case ButtonType::PersonalGO:
            With<PersonalisationManagerSeam>("PersonalisationManager", "PersonalisationContinueClick",
                                             [](auto& c) { c.PersonalisationContinueClick(); });
            return true;
        // Types without a case are left to the caller, which learns from false that nothing was
        // run here.
        default:
            return false;
    }
}

}  // namespace hv::core
