#pragma once

#include <filesystem>

namespace hv {
class GameObject;
class Transform;
class World;
}  // namespace hv
namespace hv::ui {
class UiButton;
class UiLabel;
}  // namespace hv::ui

namespace hv::hud {

class SoundManager;
class IngameMessageManager;
class IngameRadioMessageManager;
class MessagePopupManager;
class IngameLabelManager;
class SpeedometerBehaviour;
class DamageIndicatorBehaviourSingleton;
class DisplayMilesDriven;

struct HudOptions {
    // The content folder: hud/hud_layout.json and sounds/*.wav are read from it.
    std::filesystem::path contentDir;
    // The in-game screen's panel to put the driving widgets in. Without one the HUD makes its own canvas
    // and shows the widgets while the screen manager reports the in-game screen (always, without one).
    Transform* ingameParent = nullptr;
    // Where the "miles driven" text goes (a menu panel); without one it is not made.
    Transform* menuParent = nullptr;
    // Connects the answer buttons to the managers directly; off when button handlers do it.
    bool wireButtons = true;
};

struct HudObjects {
    SoundManager* sound = nullptr;
    IngameMessageManager* notices = nullptr;
    IngameRadioMessageManager* radio = nullptr;
    MessagePopupManager* popup = nullptr;
    IngameLabelManager* labels = nullptr;
    SpeedometerBehaviour* speedometer = nullptr;
    DamageIndicatorBehaviourSingleton* damage = nullptr;
    DisplayMilesDriven* milesDriven = nullptr;
    ui::UiLabel* odometerLabel = nullptr;  // in-game miles driven, written by the vehicle manager
    GameObject* ingameRoot = nullptr;      // every driving widget is below it
    GameObject* popupRoot = nullptr;       // the popup's full-screen layer (its own canvas, above the rest)
    // The buttons, for button handlers and controller navigation.
    ui::UiButton* radioButton = nullptr;
    ui::UiButton* radioYes = nullptr;
    ui::UiButton* radioNo = nullptr;
    ui::UiButton* radioOk = nullptr;
    ui::UiButton* popupYes = nullptr;
    ui::UiButton* popupNo = nullptr;
    ui::UiButton* popupOk = nullptr;
};

// Puts the sound table, the notice banner, the radio panel and its button, the popup, the speed and
// siren labels, the speedometer and the damage read-out into the scene, laid out from
// contentDir/hud/hud_layout.json. Call once, after the core managers exist.
HudObjects AddHud(World& world, const HudOptions& options);

}  // namespace hv::hud
