#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace hv::core {

// When a button runs its action.
enum class EventType { OnClick = 0, OnPress = 1, OnRelease = 2, OnDoubleClick = 3, OnUpdateWhilePressed = 4 };

// What a button does. The values are stored in content files by name and compared by other managers;
// never renumber. Gaps are retired actions.
enum class ButtonType {
    GoMainMenu = 0,
    MoreGames = 1,
    NextCameraAngle = 2,
    ResetVehiclePosition = 3,
    PauseGame = 4,
    UnPauseGame = 5,
    PopupMessageYesButton = 6,
    PopupMessageNoButton = 7,
    FlipVehicle = 8,
    BackscreenQuit = 9,
    BackscreenResume = 10,
    BackscreenRate = 11,
    ToggleSirenStinger = 12,
    ToggleSirenWail = 13,
    ToggleSirenYelp = 14,
    ToggleSirenOff = 15,
    SelectJoystickControls = 16,
    SelectTiltControls = 17,
    ChangeControls = 18,
    StartMap0 = 19,
    StartMap1 = 20,
    GoLevelSelect = 21,
    SelectTruck1 = 22,
    SelectTruck2 = 23,
    SelectTruck3 = 24,
    SelectTruck4 = 25,
    ShowTruckSelect = 26,
    DoRefuel = 27,
    ShowAboutDialog = 28,
    ToggleHandedMode = 29,
    ToggleSpecialAction = 30,
    RepairTrailer = 31,
    UnlinkTrailer = 32,
    RespawnTrailerItems = 33,
    AdPersonalisationContinuePersonalised = 35,
    AdPersonalisationTogglePersonalisation = 36,
    AdPersonalisationTogglePreferences = 37,
    SelectTruck5 = 100,
    PlayPressedOnTruckWithParam = 102,
    UnlockPressedOnTruckWithParam = 103,
    TruckIconSelect = 104,
    SelectWheelControls = 105,
    LeftHandedMode = 106,
    RightHandedMode = 107,
    RadioButton = 115,
    LevelCompletedReward = 116,
    LevelCompletedX5 = 117,
    FreeCash = 118,
    RadioYesButton = 119,
    RadioNoButton = 120,
    ClickLockSkipButton = 121,
    Rate1Star = 122,
    Rate2Star = 123,
    Rate3Star = 124,
    Rate4Star = 125,
    Rate5Star = 126,
    SubmitRate = 127,
    SkipRate = 128,
    PersonalGO = 129,
    // The options screen: open it, leave it, step a setting (param: setting * 2, +1 to raise it), catch
    // the next key for a binding (param: which one), put every binding back.
    ShowOptions = 160,
    OptionsBack = 161,
    OptionsAdjust = 162,
    OptionsRebind = 163,
    OptionsResetBindings = 164,
    // One screen back from the level and truck selection (the back key does the same).
    GoBack = 140,
    // From the pause screen to the main menu; the map stays loaded and paused behind it.
    ShowMainMenu = 141,
};

struct ButtonTypeName {
    ButtonType type;
    std::string_view name;
};

std::span<const ButtonTypeName> AllButtonTypes();
std::optional<ButtonType> ButtonTypeFromName(std::string_view name);
std::string_view NameOf(ButtonType type);
std::optional<EventType> EventTypeFromName(std::string_view name);

}  // namespace hv::core
