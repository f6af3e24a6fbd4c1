/*
 * Builds the widget tree of the driving controls under the in-game screen and wires it to a
 * TouchControls manager. AddTouchControls creates the manager inactive, then runs one lambda per
 * control method; it makes a right- and a left-handed layout, fills one cluster with Pedals and
 * the other with TurnButtons or Wheel, and records both layouts. Afterwards come the widgets that
 * must keep clear of others, the Tilt tile and the game manager's lists. The manager is switched
 * on last, since its Update works from the pointers gathered on the way.
 */
#include "controls/touch/touch_controls_scene.h"

#include <string>

#include "controls/touch/pedal_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/tilt_steering.h"
#include "controls/touch/touch_controls.h"
#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/icon_painter.h"
#include "core/screens/interface_theme.h"
#include "core/screens/screen_builder.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/layout/adjust_at_min_distance.h"

namespace hv::controls {
namespace {

using ui::Anchor;
using ui::RectPlacement;

// Reference pixels (1280x720 canvas). Each layout has a cluster in each bottom corner: the pedals under
// one thumb, the steering under the other.
constexpr float kEdge = 24.0f;
constexpr glm::vec2 kGasSize{120.0f, 180.0f};
constexpr glm::vec2 kBrakeSize{120.0f, 120.0f};
constexpr float kPedalGap = 16.0f;
// 256 by 180: two pedals 120 wide with 16 between them, as tall as the accelerator. Pedals places
// the brake from the same constants, so the pair fills the width exactly.
constexpr glm::vec2 kPedalCluster{kGasSize.x + kPedalGap + kBrakeSize.x, kGasSize.y};
constexpr glm::vec2 kTurnSize{110.0f, 110.0f};
constexpr float kTurnGap = 16.0f;
constexpr float kWheelSize = 200.0f;
// 236 by 200: wide enough for two turn buttons and their gap, high enough for the wheel, as either
// may stand in it.
constexpr glm::vec2 kSteerCluster{kTurnSize.x * 2.0f + kTurnGap, kWheelSize};
// Clusters on the left keep this far from the HUD's speed, damage and distance cards there.
constexpr float kClearOfCards = 16.0f;
const glm::vec4 kFaceColour{0.08f, 0.10f, 0.14f, 0.55f};
const glm::vec4 kGasColour{0.20f, 0.62f, 0.30f, 0.80f};
const glm::vec4 kBrakeColour{0.72f, 0.22f, 0.20f, 0.80f};
const glm::vec4 kMarkColour{1.0f, 1.0f, 1.0f, 0.92f};

// Every widget built here comes from this helper and so has a UiRect; the unchecked UiRect lookups
// on these nodes further down rely on that.
GameObject& Node(World& world, const std::string& name, Transform& parent, const RectPlacement& placement) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<ui::UiRect>().placement = placement;
    return o;
}

// `hits` says whether the image takes touches: button faces pass true and the icons on them false,
// so a press on an arrow goes to the button's own face.
ui::UiImage& Image(GameObject& o, const ui::Sprite& sprite, glm::vec4 colour, bool hits,
                   bool sliced = false) {
    auto& image = o.AddComponent<ui::UiImage>();
    image.sprite = sprite;
    image.color = colour;
    image.raycastTarget = hits;
    image.sliced = sliced;
    return image;
}

// The outer corner of a cluster: the pedals' accelerator and the left turn button of a left cluster sit
// there, and their mirror images in a right one.
Anchor Outer(bool onLeft) {
    return onLeft ? Anchor::BottomLeft : Anchor::BottomRight;
}

void Pedals(World& world, Transform& cluster, bool onLeft) {
    for (const PedalType type : {PedalType::Accelerator, PedalType::Break}) {
        const bool gas = type == PedalType::Accelerator;
        // The accelerator sits at the outer corner and the brake 120 + 16 = 136 further in, ending
        // at 256, the cluster's width. The same positive offset serves both corners, so a right
        // cluster mirrors a left one.
        GameObject& o = Node(world, gas ? "accelerator" : "brake", cluster,
                             RectPlacement::At(Outer(onLeft), gas ? kGasSize : kBrakeSize,
                                               {gas ? 0.0f : kGasSize.x + kPedalGap, 0.0f}));
        ui::UiImage& face = Image(o, core::RoundedSprite(), gas ? kGasColour : kBrakeColour, true, true);
        auto& button = o.AddComponent<PedalButton>();
        button.buttonType = static_cast<int>(type);
        button.targetGraphic = &face;
        GameObject& caption = Node(world, "caption", o.transform(), RectPlacement::Fill(6.0f));
        auto& label = caption.AddComponent<ui::UiLabel>();
        label.fontSize = 24.0f;
        label.align = ui::HAlign::Center;
        label.verticalAlign = ui::VAlign::Middle;
        label.SetText(gas ? "[b]GAS[/b]" : "[b]BRAKE[/b]");
    }
}

GameObject& TurnButtons(World& world, Transform& cluster, const std::string& name) {
    GameObject& group = Node(world, name, cluster, RectPlacement::Fill());
    for (const PedalType type : {PedalType::LeftTurn, PedalType::RightTurn}) {
        // Left stays left of right on either side of the screen.
        const bool left = type == PedalType::LeftTurn;
        // `left` is the button's side here, not the cluster's: each button goes to its own bottom
        // corner of the group, and 236 - 2 * 110 leaves the gap of 16.
        GameObject& o = Node(world, left ? "steer_left" : "steer_right", group.transform(),
                             RectPlacement::At(Outer(left), kTurnSize, {0.0f, 6.0f}));
        ui::UiImage& face = Image(o, core::CircleSprite(), kFaceColour, true);
        auto& button = o.AddComponent<PedalButton>();
        button.buttonType = static_cast<int>(type);
        button.targetGraphic = &face;
        GameObject& icon =
            Node(world, "icon", o.transform(), RectPlacement::At(Anchor::Center, {56.0f, 56.0f}));
        Image(icon, core::IconSprite(left ? "arrow-left" : "arrow-right"), kMarkColour, false);
    }
    return group;
}

void Wheel(World& world, Transform& cluster, bool onLeft) {
    GameObject& o = Node(world, "steering_wheel", cluster,
                         RectPlacement::At(Outer(onLeft), glm::vec2(kWheelSize), {0.0f, 0.0f}));
    ui::UiImage& face = Image(o, core::CircleSprite(), kFaceColour, true);
    auto& wheel = o.AddComponent<SteeringWheel>();
    wheel.targetGraphic = &face;
    // Must match the cluster's side: the wheel follows touches on this half of the screen only, so
    // the wrong value would make it ignore the finger on it.
    wheel.wheelPosition = onLeft ? ScreenPosition::Left : ScreenPosition::Right;
    // Inset equally on all sides (200 - 2 * 14 = 172 across), so the picture's centre, which the
    // wheel turns about, is also the face's.
    GameObject& icon = Node(world, "wheel_icon", o.transform(), RectPlacement::Fill(14.0f));
    auto& picture = icon.AddComponent<TurnedImage>();
    picture.sprite = core::IconSprite("wheel");
    picture.color = kMarkColour;
    picture.raycastTarget = false;
    wheel.wheelIcon = icon.GetComponent<ui::UiRect>();
    wheel.wheelSprite = &picture;
}

}  // namespace

TouchControls* AddTouchControls(World& world, Transform* ingameParent, GameObject* controlSelect,
                                core::GameManager* game) {
    if (ingameParent == nullptr) return nullptr;
    GameObject& managerObject = world.CreateObject("TouchControls");
    // Kept inactive until the end, so its components do not start work on pointers that are still
    // unset. It also stands apart from the root below: TouchControls hides that root while a
    // controller drives and must keep updating to bring it back.
    managerObject.SetActive(false);
    auto& touch = managerObject.AddComponent<TouchControls>();
    touch.tilt = &managerObject.AddComponent<TiltSteering>();

    GameObject& root = Node(world, "touch_controls", *ingameParent, RectPlacement::Fill());
    root.GetComponent<ui::UiRect>()->fitSafeArea = true;
    touch.root = &root;
    GameObject* cards = core::FindWidget(ingameParent->gameObject(), "SpeedPanel");
    std::vector<GameObject*> rightLayouts, leftLayouts;
    // `steering` fills the steering cluster of a layout (which is on the left when right-handed).
    auto container = [&](const char* name, auto&& steering) {
        GameObject& c = Node(world, name, root.transform(), RectPlacement::Fill());
        for (const bool rightHanded : {true, false}) {
            GameObject& layout = Node(world, rightHanded ? "right_handed" : "left_handed", c.transform(),
                                      RectPlacement::Fill());
            const glm::vec2 leftSize = rightHanded ? kSteerCluster : kPedalCluster;
            const glm::vec2 rightSize = rightHanded ? kPedalCluster : kSteerCluster;
            GameObject& left = Node(world, "left_cluster", layout.transform(),
                                    RectPlacement::At(Anchor::BottomLeft, leftSize, {kEdge, kEdge}));
            GameObject& right = Node(world, "right_cluster", layout.transform(),
                                     RectPlacement::At(Anchor::BottomRight, rightSize, {kEdge, kEdge}));
            // The last argument tells which side the cluster is on, so it is opposite in these two
            // calls; the wrong side would put the accelerator at the inner edge and make the wheel
            // listen to the other half of the screen.
            Pedals(world, (rightHanded ? right : left).transform(), !rightHanded);
            steering((rightHanded ? left : right).transform(), rightHanded);
            // The left cluster moves out from under the HUD's cards in that corner.
            if (cards != nullptr) {
                auto& apart = left.AddComponent<hud::AdjustAtMinDistance>();
                apart.targetWidget = cards->GetComponent<ui::UiRect>();
                apart.marginDistance = kClearOfCards;
                apart.selfSideToAdjust = hud::Sides::Left;
            }
            touch.layouts.push_back({&layout, left.GetComponent<ui::UiRect>()});
            (rightHanded ? rightLayouts : leftLayouts).push_back(&layout);
            // Only one hand's layout may show at a time; the right-handed one is the starting
            // state.
            if (!rightHanded) layout.SetActive(false);
        }
        return &c;
    };
    // This container is the one shown for ControlMethods::Joystick, despite its name. Turn buttons
    // look the same on either side, so the side argument goes unused.
    touch.buttonContainer = container(
        "button_controls", [&](Transform& cluster, bool) { TurnButtons(world, cluster, "turn_buttons"); });
    touch.tiltContainer = container("tilt_controls", [&](Transform& cluster, bool) {
        // Shown only while there is no accelerometer reading to steer by.
        touch.tiltFallbacks.push_back(&TurnButtons(world, cluster, "tilt_fallback"));
    });
    touch.wheelContainer =
        container("wheel_controls", [&](Transform& cluster, bool onLeft) { Wheel(world, cluster, onLeft); });
    // Leaves the pedal and turn buttons as the starting method, since TouchControls does not
    // choose between the containers on its first frame.
    touch.tiltContainer->SetActive(false);
    touch.wheelContainer->SetActive(false);

    // The speedometer at the bottom's middle keeps clear of the cluster on the left on narrow screens.
    if (GameObject* speedometer = core::FindWidget(ingameParent->gameObject(), "Speedometer")) {
        // No target is set here: it depends on the layout in use, and TouchControls::Update fills
        // it in.
        auto& apart = speedometer->AddComponent<hud::AdjustAtMinDistance>();
        apart.marginDistance = 12.0f;
        apart.selfSideToAdjust = hud::Sides::Left;
        touch.speedometerApart = &apart;
    }

    // On narrow screens the job banner at the top would run into the minimap: it keeps clear of it.
    GameObject* objective = core::FindWidget(ingameParent->gameObject(), "objective");
    GameObject* minimap = core::FindWidget(ingameParent->gameObject(), "hud_minimap");
    if (objective != nullptr && minimap != nullptr) {
        auto& apart = objective->AddComponent<hud::AdjustAtMinDistance>();
        apart.targetWidget = minimap->GetComponent<ui::UiRect>();
        apart.marginDistance = 12.0f;
        apart.selfSideToAdjust = hud::Sides::Left;
        apart.selectedRunOn = hud::RunOn::EveryFrame;
    }

    if (controlSelect != nullptr) {
        std::vector<core::ButtonHandler*> handlers;
        controlSelect->GetComponentsInChildren<core::ButtonHandler>(handlers, true);
        for (core::ButtonHandler* handler : handlers) {
            // The tile is found by its action, so its name and place in the screen do not matter;
            // with several matches the last one wins.
            if (handler->buttonActionType != core::ButtonType::SelectTiltControls) continue;
            touch.tiltChoice = handler->gameObject().GetComponent<ui::UiButton>();
            std::vector<ui::UiLabel*> labels;
            handler->gameObject().GetComponentsInChildren<ui::UiLabel>(labels, true);
            if (!labels.empty()) touch.tiltChoiceCaption = labels.front();
        }
    }
    // The layouts are appended to the lists and keep what is already there, while the three
    // containers replace earlier values.
    if (game != nullptr) {
        game->config.buttonControlsContainer = touch.buttonContainer;
        game->config.tiltControlsContainer = touch.tiltContainer;
        game->config.wheelControlsContainer = touch.wheelContainer;
        for (GameObject* o : rightLayouts) game->config.rightHandedObjects.push_back(o);
        for (GameObject* o : leftLayouts) game->config.leftHandedObjects.push_back(o);
    }
    managerObject.SetActive(true);
    return &touch;
}

}  // namespace hv::controls
