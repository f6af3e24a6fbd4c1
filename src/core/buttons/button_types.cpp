/*
 * Translates button and event types to and from the names used in content. Button types go through
 * a table of pairs, searched from the front in both directions; event types use a plain list whose
 * positions are the enum values. Both tables are compile-time constants, so lookups need no setup
 * and share no changing state.
 */
#include "core/buttons/button_types.h"

#include <array>

namespace hv::core {
namespace {

// Some names differ from their enumerators: StartMap0 is "StartGameMap1" and SelectTruck1 is
// "SelectBike1". Content is matched against these strings, so renaming one breaks the files that
// use it. The array size must equal the number of rows: one row too many does not compile, while
// one too few leaves a nameless entry of value 0, which is GoMainMenu.
constexpr std::array<ButtonTypeName, 66> kButtonTypes{{
    {ButtonType::GoMainMenu, "GoMainMenu"},
    {ButtonType::MoreGames, "MoreGames"},
    {ButtonType::NextCameraAngle, "NextCameraAngle"},
    {ButtonType::ResetVehiclePosition, "ResetVehiclePosition"},
    {ButtonType::PauseGame, "PauseGame"},
    {ButtonType::UnPauseGame, "UnPauseGame"},
    {ButtonType::PopupMessageYesButton, "PopupMessageYesButton"},
    {ButtonType::PopupMessageNoButton, "PopupMessageNoButton"},
    {ButtonType::FlipVehicle, "FlipVehicle"},
    {ButtonType::BackscreenQuit, "BackscreenQuit"},
    {ButtonType::BackscreenResume, "BackscreenResume"},
    {ButtonType::BackscreenRate, "BackscreenRate"},
    {ButtonType::ToggleSirenStinger, "ToggleSirenStinger"},
    {ButtonType::ToggleSirenWail, "ToggleSirenWail"},
    {ButtonType::ToggleSirenYelp, "ToggleSirenYelp"},
    {ButtonType::ToggleSirenOff, "ToggleSirenOff"},
    {ButtonType::SelectJoystickControls, "SelectJoystickControls"},
    {ButtonType::SelectTiltControls, "SelectTiltControls"},
    {ButtonType::ChangeControls, "ChangeControls"},
    {ButtonType::StartMap0, "StartGameMap1"},
    {ButtonType::StartMap1, "StartGameMap2"},
    {ButtonType::GoLevelSelect, "GoLevelSelect"},
    {ButtonType::SelectTruck1, "SelectBike1"},
    {ButtonType::SelectTruck2, "SelectBike2"},
    {ButtonType::SelectTruck3, "SelectBike3"},
    {ButtonType::SelectTruck4, "SelectBike4"},
    {ButtonType::ShowTruckSelect, "ShowBikeSelect"},
    {ButtonType::DoRefuel, "DoRefuel"},
    {ButtonType::ShowAboutDialog, "ShowAboutDialog"},
    {ButtonType::ToggleHandedMode, "ToggleHandedMode"},
    {ButtonType::ToggleSpecialAction, "ToggleSpecialAction"},
    {ButtonType::RepairTrailer, "RepairTrailer"},
    {ButtonType::UnlinkTrailer, "UnlinkTrailer"},
    {ButtonType::RespawnTrailerItems, "RespawnTrailerItems"},
    {ButtonType::AdPersonalisationContinuePersonalised, "AdPersonalisationContinuePersonalised"},
    {ButtonType::AdPersonalisationTogglePersonalisation, "AdPersonalisationTogglePersonalisation"},
    {ButtonType::AdPersonalisationTogglePreferences, "AdPersonalisationTogglePreferences"},
    {ButtonType::SelectTruck5, "SelectBike5"},
    {ButtonType::PlayPressedOnTruckWithParam, "PlayPressedOnTruckWithParam"},
    {ButtonType::UnlockPressedOnTruckWithParam, "UnlockPressedOnTruckWithParam"},
    {ButtonType::TruckIconSelect, "TruckIconSelect"},
    {ButtonType::SelectWheelControls, "SelectWheelControls"},
    {ButtonType::LeftHandedMode, "LeftHandedMode"},
    {ButtonType::RightHandedMode, "RightHandedMode"},
    {ButtonType::RadioButton, "RadioButton"},
    {ButtonType::LevelCompletedReward, "LevelCompletedReward"},
    {ButtonType::LevelCompletedX5, "LevelCompletedX5"},
    {ButtonType::FreeCash, "FreeCash"},
    {ButtonType::RadioYesButton, "RadioYesButton"},
    {ButtonType::RadioNoButton, "RadioNoButton"},
    {ButtonType::ClickLockSkipButton, "ClickLockSkipButton"},
    {ButtonType::Rate1Star, "Rate1Star"},
    {ButtonType::Rate2Star, "Rate2Star"},
    {ButtonType::Rate3Star, "Rate3Star"},
    {ButtonType::Rate4Star, "Rate4Star"},
    {ButtonType::Rate5Star, "Rate5Star"},
    {ButtonType::SubmitRate, "SubmitRate"},
    {ButtonType::SkipRate, "SkipRate"},
    {ButtonType::PersonalGO, "PersonalGO"},
    {ButtonType::ShowOptions, "ShowOptions"},
    {ButtonType::OptionsBack, "OptionsBack"},
    {ButtonType::OptionsAdjust, "OptionsAdjust"},
    {ButtonType::OptionsRebind, "OptionsRebind"},
    {ButtonType::OptionsResetBindings, "OptionsResetBindings"},
    {ButtonType::GoBack, "GoBack"},
    {ButtonType::ShowMainMenu, "ShowMainMenu"},
}};

// The order must follow EventType, because the position is cast straight to the enum:
// "OnDoubleClick" sits at index 3, the value of EventType::OnDoubleClick.
constexpr std::array<std::string_view, 5> kEventTypes{"OnClick", "OnPress", "OnRelease", "OnDoubleClick",
                                                      "OnUpdateWhilePressed"};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const ButtonTypeName> AllButtonTypes() {
    return kButtonTypes;
}

// The match is exact and case-sensitive: "ShowBikeSelect" gives ShowTruckSelect, while
// "ShowTruckSelect" itself gives nullopt. Callers must handle the empty result.
std::optional<ButtonType> ButtonTypeFromName(std::string_view name) {
    for (const ButtonTypeName& entry : kButtonTypes)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

// A value without a row, such as a retired number, gives "Unknown", so the result can go straight
// into a log line. That word is not in the table and does not convert back.
std::string_view NameOf(ButtonType type) {
    for (const ButtonTypeName& entry : kButtonTypes)
        if (entry.type == type) return entry.name;
    return "Unknown";
}

// An unlisted name gives nullopt rather than a default event.
std::optional<EventType> EventTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEventTypes.size(); ++i)
        if (kEventTypes[i] == name) return static_cast<EventType>(i);
    return std::nullopt;
}

}  // namespace hv::core
