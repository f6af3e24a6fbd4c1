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

// Reference pixels (1280x720 canvas) from the screen's bottom corners.
constexpr float kEdge = 24.0f;
constexpr glm::vec2 kGasSize{120.0f, 180.0f};
constexpr glm::vec2 kBrakeSize{120.0f, 120.0f};
constexpr float kBrakeInset = kEdge + kGasSize.x + 16.0f;
constexpr glm::vec2 kTurnSize{130.0f, 130.0f};
constexpr float kTurnGap = 16.0f;
constexpr float kWheelSize = 230.0f;
const glm::vec4 kFaceColour{0.08f, 0.10f, 0.14f, 0.55f};
const glm::vec4 kGasColour{0.20f, 0.62f, 0.30f, 0.80f};
const glm::vec4 kBrakeColour{0.72f, 0.22f, 0.20f, 0.80f};
const glm::vec4 kMarkColour{1.0f, 1.0f, 1.0f, 0.92f};

GameObject& Node(World& world, const std::string& name, Transform& parent, const RectPlacement& placement) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<ui::UiRect>().placement = placement;
    return o;
}

ui::UiImage& Image(GameObject& o, const ui::Sprite& sprite, glm::vec4 colour, bool hits,
                   bool sliced = false) {
    auto& image = o.AddComponent<ui::UiImage>();
    image.sprite = sprite;
    image.color = colour;
    image.raycastTarget = hits;
    image.sliced = sliced;
    return image;
}

// The corner on the pedal side and on the steering side of a layout.
struct Sides {
    Anchor pedals, steering;
    bool rightHanded;
};

void Pedal(World& world, Transform& parent, const Sides& sides, PedalType type) {
    const bool gas = type == PedalType::Accelerator;
    const glm::vec2 size = gas ? kGasSize : kBrakeSize;
    GameObject& o = Node(world, gas ? "accelerator" : "brake", parent,
                         RectPlacement::At(sides.pedals, size, {gas ? kEdge : kBrakeInset, kEdge}));
    ui::UiImage& face = Image(o, core::RoundedSprite(), gas ? kGasColour : kBrakeColour, true, true);
    auto& button = o.AddComponent<PedalButton>();
    button.ButtonType = static_cast<int>(type);
    button.targetGraphic = &face;
    GameObject& caption = Node(world, "caption", o.transform(), RectPlacement::Fill(6.0f));
    auto& label = caption.AddComponent<ui::UiLabel>();
    label.fontSize = 24.0f;
    label.align = ui::HAlign::Center;
    label.verticalAlign = ui::VAlign::Middle;
    label.SetText(gas ? "[b]GAS[/b]" : "[b]BRAKE[/b]");
}

GameObject& TurnButtons(World& world, Transform& parent, const Sides& sides, const std::string& name) {
    GameObject& group = Node(world, name, parent, RectPlacement::Fill());
    for (const PedalType type : {PedalType::LeftTurn, PedalType::RightTurn}) {
        // Left stays left of right on either side of the screen.
        const bool outer = (type == PedalType::LeftTurn) == sides.rightHanded;
        const float inset = outer ? kEdge : kEdge + kTurnSize.x + kTurnGap;
        GameObject& o =
            Node(world, type == PedalType::LeftTurn ? "steer_left" : "steer_right", group.transform(),
                 RectPlacement::At(sides.steering, kTurnSize, {inset, kEdge + 6.0f}));
        ui::UiImage& face = Image(o, core::CircleSprite(), kFaceColour, true);
        auto& button = o.AddComponent<PedalButton>();
        button.ButtonType = static_cast<int>(type);
        button.targetGraphic = &face;
        GameObject& icon =
            Node(world, "icon", o.transform(), RectPlacement::At(Anchor::Center, {64.0f, 64.0f}));
        Image(icon, core::IconSprite(type == PedalType::LeftTurn ? "arrow-left" : "arrow-right"), kMarkColour,
              false);
    }
    return group;
}

void Wheel(World& world, Transform& parent, const Sides& sides) {
    GameObject& o = Node(world, "steering_wheel", parent,
                         RectPlacement::At(sides.steering, glm::vec2(kWheelSize), {kEdge, kEdge}));
    ui::UiImage& face = Image(o, core::CircleSprite(), kFaceColour, true);
    auto& wheel = o.AddComponent<SteeringWheel>();
    wheel.targetGraphic = &face;
    wheel.WheelPosition = sides.rightHanded ? ScreenPosition::Left : ScreenPosition::Right;
    GameObject& icon = Node(world, "wheel_icon", o.transform(), RectPlacement::Fill(14.0f));
    auto& picture = icon.AddComponent<TurnedImage>();
    picture.sprite = core::IconSprite("wheel");
    picture.color = kMarkColour;
    picture.raycastTarget = false;
    wheel.WheelIcon = icon.GetComponent<ui::UiRect>();
    wheel.WheelSprite = &picture;
}

}  // namespace

TouchControls* AddTouchControls(World& world, Transform* ingameParent, GameObject* controlSelect,
                                core::GameManager* game) {
    if (ingameParent == nullptr) return nullptr;
    GameObject& managerObject = world.CreateObject("TouchControls");
    managerObject.SetActive(false);
    auto& touch = managerObject.AddComponent<TouchControls>();
    touch.Tilt = &managerObject.AddComponent<TiltSteering>();

    GameObject& root = Node(world, "touch_controls", *ingameParent, RectPlacement::Fill());
    root.GetComponent<ui::UiRect>()->fitSafeArea = true;
    touch.Root = &root;
    const Sides right{Anchor::BottomRight, Anchor::BottomLeft, true};
    const Sides left{Anchor::BottomLeft, Anchor::BottomRight, false};
    std::vector<GameObject*> rightLayouts, leftLayouts;
    auto container = [&](const char* name, auto&& fill) {
        GameObject& c = Node(world, name, root.transform(), RectPlacement::Fill());
        for (const Sides* sides : {&right, &left}) {
            GameObject& layout = Node(world, sides->rightHanded ? "right_handed" : "left_handed",
                                      c.transform(), RectPlacement::Fill());
            Pedal(world, layout.transform(), *sides, PedalType::Accelerator);
            Pedal(world, layout.transform(), *sides, PedalType::Break);
            fill(layout.transform(), *sides);
            (sides->rightHanded ? rightLayouts : leftLayouts).push_back(&layout);
            if (!sides->rightHanded) layout.SetActive(false);
        }
        return &c;
    };
    touch.ButtonContainer = container("button_controls", [&](Transform& layout, const Sides& sides) {
        TurnButtons(world, layout, sides, "turn_buttons");
    });
    touch.TiltContainer = container("tilt_controls", [&](Transform& layout, const Sides& sides) {
        // Shown only while there is no accelerometer reading to steer by.
        touch.TiltFallbacks.push_back(&TurnButtons(world, layout, sides, "tilt_fallback"));
    });
    touch.WheelContainer = container(
        "wheel_controls", [&](Transform& layout, const Sides& sides) { Wheel(world, layout, sides); });
    touch.TiltContainer->SetActive(false);
    touch.WheelContainer->SetActive(false);

    // On narrow screens the job banner at the top would run into the minimap: it keeps clear of it.
    GameObject* objective = core::FindWidget(ingameParent->gameObject(), "objective");
    GameObject* minimap = core::FindWidget(ingameParent->gameObject(), "hud_minimap");
    if (objective != nullptr && minimap != nullptr) {
        auto& apart = objective->AddComponent<hud::AdjustAtMinDistance>();
        apart.TargetWidget = minimap->GetComponent<ui::UiRect>();
        apart.MarginDistance = 12.0f;
        apart.SelfSideToAdjust = hud::Sides::Left;
        apart.SelectedRunOn = hud::RunOn::EveryFrame;
    }

    if (controlSelect != nullptr) {
        std::vector<core::ButtonHandler*> handlers;
        controlSelect->GetComponentsInChildren<core::ButtonHandler>(handlers, true);
        for (core::ButtonHandler* handler : handlers) {
            if (handler->ButtonActionType != core::ButtonType::SelectTiltControls) continue;
            touch.TiltChoice = handler->gameObject().GetComponent<ui::UiButton>();
            std::vector<ui::UiLabel*> labels;
            handler->gameObject().GetComponentsInChildren<ui::UiLabel>(labels, true);
            if (!labels.empty()) touch.TiltChoiceCaption = labels.front();
        }
    }
    if (game != nullptr) {
        game->config.buttonControlsContainer = touch.ButtonContainer;
        game->config.tiltControlsContainer = touch.TiltContainer;
        game->config.wheelControlsContainer = touch.WheelContainer;
        for (GameObject* o : rightLayouts) game->config.rightHandedObjects.push_back(o);
        for (GameObject* o : leftLayouts) game->config.leftHandedObjects.push_back(o);
    }
    managerObject.SetActive(true);
    return &touch;
}

}  // namespace hv::controls
