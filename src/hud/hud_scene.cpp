/*
 * Builds the driving HUD, the radio panel and the modal popup in code, from a layout file and a
 * style. AddHud first creates the managers, then runs one build function per widget; each creates
 * its nodes through the shared Builder and stores pointers to them in its manager or in the
 * returned HudObjects. The driving widgets hang below the caller's in-game screen, or on a canvas
 * made here when none is given. The popup has a canvas of its own in both cases. Button clicks are
 * connected last, when managers and buttons both exist.
 */
#include "hud/hud_scene.h"

#include <cmath>
#include <string>

#include "core/screens/screen_builder.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_tween.h"
#include "hud/hud_style.h"
#include "hud/icons/hud_icon_image.h"
#include "hud/layout/hud_layout.h"
#include "hud/messages/hud_state.h"
#include "hud/messages/ingame_message_manager.h"
#include "hud/messages/message_popup_manager.h"
#include "hud/messages/radio_message_manager.h"
#include "hud/sound/sound_manager.h"
#include "hud/sound/sound_table.h"
#include "hud/widgets/damage_indicator.h"
#include "hud/widgets/display_miles_driven.h"
#include "hud/widgets/ingame_label_manager.h"
#include "hud/widgets/speedometer_behaviour.h"

namespace hv::hud {
namespace {

using namespace hv::ui;

// Shows the driving widgets while the in-game screen does, when the HUD has its own canvas.
class IngameHudVisibility : public Component {
public:
    // AddHud puts this component on the canvas object and points it at a child, so the object
    // being switched is not the one doing the switching.
    GameObject* root = nullptr;
    void Update() override {
        const bool show = IsIngameScreenShowing();
        // Compares first, so SetActive is called only when the state changes and not on each
        // frame.
        if (root != nullptr && root->activeSelf() != show) root->SetActive(show);
    }
};

// Holds the world and the layout by reference, so it must not outlive them; in AddHud the layout
// is a local declared just before it.
struct Builder {
    World& world;
    const HudLayout& layout;
    HudStyle style;

    // Placements written in braces hold two anchors, as fractions of the parent, and then an
    // offset from each, with y growing downwards. So {{0, 0}, {1, 0}, {0, 0}, {0, 44}} is a strip
    // across the full width, 44 units high, along the top edge. Panels mostly keep depth 0, while
    // the text, icon and button helpers use 1.
    GameObject& Node(const char* name, Transform& parent, const RectPlacement& placement, int depth = 0) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rect = o.AddComponent<UiRect>();
        rect.placement = placement;
        rect.depth = depth;
        return o;
    }
    // Panels let the pointer through unless asked otherwise; the radio panel and the popup box ask
    // for it, so that a tap on them does not reach what lies behind.
    UiImage& Panel(GameObject& o, const glm::vec4& color, bool blocksPointer = false) {
        auto& image = o.AddComponent<UiImage>();
        image.sprite = style.panel;
        image.sliced = true;
        image.color = color;
        image.raycastTarget = blocksPointer;
        return image;
    }
    UiLabel& Text(const char* name, Transform& parent, const RectPlacement& placement, float size,
                  HAlign align, VAlign valign, const std::string& text = "") {
        GameObject& o = Node(name, parent, placement, 1);
        auto& label = o.AddComponent<UiLabel>();
        label.fontSize = size;
        label.align = align;
        label.verticalAlign = valign;
        label.SetText(text);
        return label;
    }
    HudIconImage& Icon(const char* name, Transform& parent, const RectPlacement& placement,
                       std::string_view icon) {
        GameObject& o = Node(name, parent, placement, 1);
        auto& image = o.AddComponent<HudIconImage>();
        // Icons are laid over buttons, as on the radio button, and must not take the tap meant for
        // them.
        image.raycastTarget = false;
        image.SetSpriteName(icon);
        return image;
    }
    // The object is for showing and hiding, the button for subscribing to clicks and the label for
    // changing the caption, which starts empty.
    struct ButtonParts {
        GameObject* object;
        UiButton* button;
        UiLabel* label;
    };
    ButtonParts Button(const char* name, Transform& parent, const RectPlacement& placement,
                       const glm::vec4& color, float fontSize) {
        GameObject& o = Node(name, parent, placement, 1);
        auto& image = o.AddComponent<UiImage>();
        image.sprite = style.button;
        image.sliced = true;
        image.color = color;
        auto& button = o.AddComponent<UiButton>();
        UiLabel& label = Text("caption", o.transform(), RectPlacement::Fill(4.0f), fontSize, HAlign::Center,
                              VAlign::Middle);
        return {&o, &button, &label};
    }
};

void BuildSpeedPanel(Builder& b, Transform& root, IngameLabelManager& labels) {
    GameObject& panel = b.Node("SpeedPanel", root, b.layout.Widget("speedPanel").ToPlacement());
    b.Panel(panel, b.style.panelColor);
    b.Node("accent", panel.transform(), {{0, 0}, {0, 1}, {0, 8}, {6, -8}}).AddComponent<UiImage>().color =
        b.style.accent;
    // The panel is split at 55 percent of its height. In a panel 100 high the speed text runs from
    // 6 to 55 and the siren text from 55 to 94.
    labels.speedLabel =
        &b.Text("SpeedLabel", panel.transform(), {{0, 0}, {1, 0.55f}, {18, 6}, {-10, 0}},
                b.layout.FontSize("speed"), HAlign::Left, VAlign::Middle, "[b]Speed:[/b] 0 mph");
    // The icon ends 44 units from the left and its text starts at 50, which leaves a gap of 6.
    b.Icon("SirenIcon", panel.transform(), {{0, 0.55f}, {0, 1}, {18, 0}, {44, -6}}, "siren");
    labels.sirenLabel = &b.Text("SirenLabel", panel.transform(), {{0, 0.55f}, {1, 1}, {50, 0}, {-10, -6}},
                                b.layout.FontSize("siren"), HAlign::Left, VAlign::Middle, "None");
    labels.sirenLabel->color = b.style.mutedText;
}

// The odometer under the damage read-out: the vehicle manager writes the miles driven into its label.
UiLabel& BuildOdometer(Builder& b, Transform& root) {
    GameObject& panel = b.Node("OdometerPanel", root, b.layout.Widget("odometer").ToPlacement());
    b.Panel(panel, b.style.panelColor);
    return b.Text("OdometerLabel", panel.transform(), RectPlacement::Fill(8.0f),
                  b.layout.FontSize("odometer"), HAlign::Left, VAlign::Middle, "0.00 miles");
}

void BuildNotice(Builder& b, Transform& root, IngameMessageManager& notices) {
    GameObject& banner = b.Node("MessageContainer", root, b.layout.Widget("notice").ToPlacement(), 5);
    b.Panel(banner, b.style.noticeColor);
    b.Node("accent", banner.transform(), {{0, 1}, {1, 1}, {14, -5}, {-14, 0}}).AddComponent<UiImage>().color =
        b.style.accent;
    // Anchored to the middle of the left edge with offsets of 32 either way, the icon stays 64 by
    // 64 whatever the banner's height. It ends at 78, and the text starts at 88.
    auto& icon = b.Icon("MessageSprite", banner.transform(), {{0, 0.5f}, {0, 0.5f}, {14, -32}, {78, 32}}, "");
    auto& text = b.Text("MessageLabel", banner.transform(), {{0, 0}, {1, 1}, {88, 6}, {-18, -8}},
                        b.layout.FontSize("notice"), HAlign::Center, VAlign::Middle);
    // These pointers must be set before AddHud calls Awake on the notice manager.
    notices.messageContainer = banner.GetComponent<UiRect>();
    notices.messageLabel = &text;
    notices.messageSprite = &icon;
}

void BuildRadio(Builder& b, Transform& root, Transform* screen, IngameRadioMessageManager& radio,
                HudObjects& out) {
    // The button that opens the special-delivery offer; it flashes while one waits. Over the in-game
    // screen it sits in that screen's own radio button, so it moves with it (a top banner pushes the
    // screen's buttons down, and a ring left at the layout's corner would then cover the top bar).
    Transform* parent = &root;
    // The layout's own placement remains in use when there is no screen, and also when the screen
    // has no widget called "radio".
    RectPlacement placement = b.layout.Widget("radioButton").ToPlacement();
    if (screen != nullptr) {
        if (GameObject* slot = core::FindWidget(screen->gameObject(), "radio")) {
            parent = &slot->transform();
            placement = RectPlacement::Fill();
        }
    }
    auto radioButton = b.Button("RadioButton", *parent, placement, b.style.buttonColor, 10.0f);
    // Replaces the tint and sprite that Button has just set: white leaves the round picture in its
    // own colours and is also the colour the flash starts from.
    radioButton.object->GetComponent<UiImage>()->color = glm::vec4(1.0f);
    radioButton.object->GetComponent<UiImage>()->sprite = b.style.roundButton;
    b.Icon("icon", radioButton.object->transform(), RectPlacement::Fill(12.0f), "radio");
    auto& flash = radioButton.object->AddComponent<UiTween>();
    flash.property = TweenProperty::Color;
    flash.from = glm::vec4(1.0f);
    flash.to = b.style.accent;
    flash.duration = 0.45f;
    flash.loop = TweenLoop::PingPong;
    flash.easing = Easing::SineInOut;
    // The flash is prepared but left off, both by this flag and by disabling the component, so the
    // button rests until the tween is switched on through the pointer given to the radio manager.
    flash.playOnStart = false;
    flash.SetEnabled(false);
    radio.radioButtonFlash = &flash;
    radio.radioButtonGraphic = radioButton.object->GetComponent<UiImage>();
    out.radioButton = radioButton.button;

    // Depth 6 puts the radio panel above the notice banner, which has 5.
    GameObject& panel = b.Node("RadioContainer", root, b.layout.Widget("radioPanel").ToPlacement(), 6);
    b.Panel(panel, b.style.panelColor, true);
    GameObject& header = b.Node("header", panel.transform(), {{0, 0}, {1, 0}, {0, 0}, {0, 44}});
    b.Panel(header, b.style.radioHeader);
    b.Icon("icon", header.transform(), {{0, 0.5f}, {0, 0.5f}, {10, -16}, {42, 16}}, "radio");
    radio.titleLabel = &b.Text("TitleLabel", header.transform(), {{0, 0}, {1, 1}, {50, 2}, {-12, -2}},
                               b.layout.FontSize("radioTitle"), HAlign::Left, VAlign::Middle);
    // The text keeps 8 units clear on both sides: it starts at 52 below a header 44 high, and ends
    // 62 above the bottom edge, where the buttons reach up to 54.
    radio.bodyLabel = &b.Text("BodyLabel", panel.transform(), {{0, 0}, {1, 1}, {16, 52}, {-16, -62}},
                              b.layout.FontSize("radioBody"), HAlign::Left, VAlign::Middle);
    const float fs = b.layout.FontSize("button");
    // Yes and No share the bottom row with 12 units between them: in a panel 400 wide they span 12
    // to 194 and 206 to 388. Ok spans 100 to 300 and so overlaps both, which is why each button is
    // handed over as a container that can be shown on its own.
    auto yes = b.Button("YesContainer", panel.transform(), {{0, 1}, {0.5f, 1}, {12, -54}, {-6, -10}},
                        b.style.yesColor, fs);
    auto no = b.Button("NoContainer", panel.transform(), {{0.5f, 1}, {1, 1}, {6, -54}, {-12, -10}},
                       b.style.noColor, fs);
    auto ok = b.Button("OkContainer", panel.transform(), {{0.25f, 1}, {0.75f, 1}, {0, -54}, {0, -10}},
                       b.style.yesColor, fs);
    radio.container = &panel;
    radio.yesContainer = yes.object;
    radio.noContainer = no.object;
    radio.okContainer = ok.object;
    radio.yesLabel = yes.label;
    radio.noLabel = no.label;
    radio.okLabel = ok.label;
    out.radioYes = yes.button;
    out.radioNo = no.button;
    out.radioOk = ok.button;
    // Hidden only after all its parts exist and their pointers have been stored.
    panel.SetActive(false);
}

void BuildDamage(Builder& b, Transform& root, DamageIndicatorBehaviourSingleton& damage) {
    GameObject& widget = b.Node("DamageWidget", root, b.layout.Widget("damage").ToPlacement(), 2);
    b.Panel(widget, b.style.damageColor);
    b.Icon("icon", widget.transform(), {{0, 0.5f}, {0, 0.5f}, {10, -18}, {46, 18}}, "damage");
    damage.label = &b.Text("Label", widget.transform(), {{0, 0}, {1, 1}, {52, 4}, {-12, -4}},
                           b.layout.FontSize("damage"), HAlign::Center, VAlign::Middle, "0/0");
    // Keeps the read-out on one line when the numbers grow longer.
    damage.label->wrap = false;
    damage.damageWidget = widget.GetComponent<UiRect>();
}

void BuildSpeedometer(Builder& b, Transform& root, SpeedometerBehaviour& speedometer) {
    const SpeedometerSettings& s = b.layout.speedometer;
    GameObject& dial = b.Node("Speedometer", root, b.layout.Widget("speedometer").ToPlacement());
    auto& face = b.Icon("dial", dial.transform(), RectPlacement::Fill(), "speed-dial");
    // Icon gives depth 1; the dial goes back to 0 so that the numbers at 1 and the needle at 2 lie
    // over it.
    face.gameObject().GetComponent<UiRect>()->depth = 0;
    // Numbers around the scale, in miles per hour, at the angles the needle will point to.
    const float size = b.layout.Widget("speedometer").size.x;
    // Six marks, because both ends of the scale are included: fractions 0, 0.2, 0.4, 0.6, 0.8 and
    // 1.
    for (int i = 0; i <= 5; ++i) {
        const float fraction = float(i) / 5.0f;
        // Maps the fraction to the scaled speed range and then to degrees clockwise from straight
        // up. With a scaled range of 0 to 100, a multiplier of 2.4 and a constant of 120, the
        // first mark is at -120, the second at -72 and the last at 120. The needle gets the same
        // settings below, so a change to this formula alone would part the numbers from the
        // needle.
        const float clockwiseFromUp =
            -(s.angleConstant -
              s.angleMultiplier * (s.minSpeedScaled + fraction * (s.maxSpeedScaled - s.minSpeedScaled)));
        // Cosine and sine measure from the right, so 90 degrees are taken off: 0 becomes -90 and
        // gives (0, -1), which is up because y grows downwards. An angle of -120 gives about
        // (-0.87, 0.5), the lower left.
        const float a = (clockwiseFromUp - 90.0f) * 3.14159265f / 180.0f;
        // The radius is 21 percent of the widget's width, so 42 units for a dial 200 wide. The
        // height is not looked at, so the numbers form a circle even in a widget that is not
        // square.
        const glm::vec2 at = glm::vec2(std::cos(a), std::sin(a)) * size * 0.21f;
        // Rounds to the nearest number, since a plain cast would turn a product just below 24 into
        // 23.
        const std::string text = std::to_string(int(std::lround(s.dialMaxMph * fraction)));
        // Each number gets a box of 44 by 22 centred on its point, so centred text stays on the
        // circle whatever its length.
        b.Text("mark", dial.transform(),
               {{0.5f, 0.5f}, {0.5f, 0.5f}, at - glm::vec2(22, 11), at + glm::vec2(22, 11)},
               b.layout.FontSize("dial"), HAlign::Center, VAlign::Middle, text);
    }
    b.Text("unit", dial.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 26}, {40, 48}},
           b.layout.FontSize("dial"), HAlign::Center, VAlign::Middle, "[b]mph[/b]")
        .color = b.style.mutedText;
    GameObject& needle = b.Node("SpeedometerArrow", dial.transform(), RectPlacement::Fill(), 2);
    auto& image = needle.AddComponent<NeedleImage>();
    image.raycastTarget = false;
    speedometer.arrow = &needle.transform();
    speedometer.minSpeed = s.minSpeed;
    speedometer.maxSpeed = s.maxSpeed;
    speedometer.minSpeedScaled = s.minSpeedScaled;
    speedometer.maxSpeedScaled = s.maxSpeedScaled;
    speedometer.angleMultiplier = s.angleMultiplier;
    speedometer.angleConstant = s.angleConstant;
    // Comes last, so that the needle's first position is worked out with the range and angles set
    // above.
    speedometer.ApplySpeed(0.0f);
}

void BuildPopup(Builder& b, MessagePopupManager& popup, HudObjects& out) {
    // Created without a parent, so hiding the in-game HUD does not hide the popup.
    GameObject& canvasObject = b.world.CreateObject("PopupCanvas");
    auto& canvas = canvasObject.AddComponent<UiCanvas>();
    canvas.referenceSize = b.layout.referenceSize;
    canvas.matchWidthOrHeight = b.layout.matchWidthOrHeight;
    // Above the 10 used for the HUD's own canvas, so the popup is drawn over the driving widgets.
    canvas.sortOrder = 100;
    canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
    GameObject& layer = b.Node("PopupContainer", canvasObject.transform(), RectPlacement::Fill());
    // The dimmed backdrop takes every pointer: the popup is modal.
    auto& dim = layer.AddComponent<UiImage>();
    dim.color = b.style.backdrop;
    GameObject& box = b.Node("box", layer.transform(), b.layout.Widget("popup").ToPlacement(), 1);
    b.Panel(box, b.style.popupColor, true);
    GameObject& header = b.Node("header", box.transform(), {{0, 0}, {1, 0}, {0, 0}, {0, 64}});
    b.Panel(header, b.style.popupHeader);
    popup.titleLabel = &b.Text("TitleLabel", header.transform(), RectPlacement::Fill(8.0f),
                               b.layout.FontSize("popupTitle"), HAlign::Center, VAlign::Middle);
    // Leaves 12 units below the header, which is 64 high, and 14 above the buttons, which reach 72
    // up from the bottom edge.
    popup.bodyLabel = &b.Text("BodyLabel", box.transform(), {{0, 0}, {1, 1}, {28, 76}, {-28, -86}},
                              b.layout.FontSize("popupBody"), HAlign::Center, VAlign::Middle);
    const float fs = b.layout.FontSize("button");
    auto yes = b.Button("YesContainer", box.transform(), {{0, 1}, {0.5f, 1}, {24, -72}, {-10, -18}},
                        b.style.yesColor, fs);
    auto no = b.Button("NoContainer", box.transform(), {{0.5f, 1}, {1, 1}, {10, -72}, {-24, -18}},
                       b.style.noColor, fs);
    auto ok = b.Button("OkContainer", box.transform(), {{0.3f, 1}, {0.7f, 1}, {0, -72}, {0, -18}},
                       b.style.yesColor, fs);
    // The container is the full-screen layer and not the box, so hiding it also removes the
    // backdrop, which would otherwise go on taking every pointer.
    popup.container = &layer;
    popup.yesContainer = yes.object;
    popup.noContainer = no.object;
    popup.okContainer = ok.object;
    popup.yesLabel = yes.label;
    popup.noLabel = no.label;
    popup.okLabel = ok.label;
    out.popupRoot = &layer;
    out.popupYes = yes.button;
    out.popupNo = no.button;
    out.popupOk = ok.button;
    layer.SetActive(false);
}

}  // namespace

// The returned pointers refer to components that belong to objects in the world, so they are good
// only as long as those objects exist.
HudObjects AddHud(World& world, const HudOptions& options) {
    const HudLayout layout = LoadHudLayout(options.contentDir / "hud" / "hud_layout.json");
    Builder b{world, layout, MakeHudStyle()};
    HudObjects out;
    out.sound = &AddSoundManager(world, options.contentDir / "sounds");

    // The managers sit on an object outside the HUD's root, so switching the root off does not
    // switch them off with it.
    GameObject& managers = world.CreateObject("HudManagers");
    out.notices = &managers.AddComponent<IngameMessageManager>();
    out.radio = &managers.AddComponent<IngameRadioMessageManager>();
    out.popup = &managers.AddComponent<MessagePopupManager>();
    out.labels = &managers.AddComponent<IngameLabelManager>();
    out.speedometer = &managers.AddComponent<SpeedometerBehaviour>();
    out.damage = &managers.AddComponent<DamageIndicatorBehaviourSingleton>();

    // With a parent given, the HUD becomes part of that screen; otherwise it needs a canvas here,
    // scaled by the same reference size as the popup's.
    Transform* parent = options.ingameParent;
    if (parent == nullptr) {
        GameObject& canvasObject = world.CreateObject("HudCanvas");
        auto& canvas = canvasObject.AddComponent<UiCanvas>();
        canvas.referenceSize = layout.referenceSize;
        canvas.matchWidthOrHeight = layout.matchWidthOrHeight;
        canvas.sortOrder = 10;
        auto& rect = canvasObject.AddComponent<UiRect>();
        rect.placement = RectPlacement::Fill();
        parent = &canvasObject.transform();
    }
    GameObject& root = b.Node("IngameHud", *parent, RectPlacement::Fill());
    // Only a HUD on its own canvas fits itself to the safe area; below a screen it simply fills
    // the parent it was given.
    root.GetComponent<UiRect>()->fitSafeArea = options.ingameParent == nullptr;
    out.ingameRoot = &root;
    // Needed only on the separate canvas: as a child of the in-game screen the HUD is shown and
    // hidden with it.
    if (options.ingameParent == nullptr)
        parent->gameObject().AddComponent<IngameHudVisibility>().root = &root;

    BuildSpeedPanel(b, root.transform(), *out.labels);
    out.odometerLabel = &BuildOdometer(b, root.transform());
    BuildDamage(b, root.transform(), *out.damage);
    BuildSpeedometer(b, root.transform(), *out.speedometer);
    BuildRadio(b, root.transform(), options.ingameParent, *out.radio, out);
    BuildNotice(b, root.transform(), *out.notices);
    out.notices->Awake();  // the banner starts transparent and empty
    // Called by hand because the label and widget pointers were not yet filled in when the
    // component was added; BuildDamage has to run first.
    out.damage->Awake();
    BuildPopup(b, *out.popup, out);

    // The miles panel belongs to the menu and is optional: without a menu parent nothing is built
    // and milesDriven is not set here.
    if (options.menuParent != nullptr) {
        GameObject& miles =
            b.Node("MilesDriven", *options.menuParent, layout.Widget("milesDriven").ToPlacement());
        b.Panel(miles, b.style.panelColor);
        GameObject& textObject = b.Node("label", miles.transform(), RectPlacement::Fill(8.0f), 1);
        auto& label = textObject.AddComponent<UiLabel>();
        label.fontSize = layout.FontSize("miles");
        label.align = HAlign::Center;
        label.verticalAlign = VAlign::Middle;
        out.milesDriven = &textObject.AddComponent<DisplayMilesDriven>();
    }

    if (options.wireButtons) {
        // The handlers copy the manager pointers instead of referring to the local result, which
        // is gone once this function returns.
        IngameRadioMessageManager* radio = out.radio;
        MessagePopupManager* popup = out.popup;
        // Ok shares the Yes handler, so a message with a single button is answered as if Yes had
        // been pressed; the popup below does the same.
        for (UiButton* yes : {out.radioYes, out.radioOk})
            yes->onClick.Subscribe([radio] { radio->OnYesClick(); });
        out.radioNo->onClick.Subscribe([radio] { radio->OnNoClick(); });
        for (UiButton* yes : {out.popupYes, out.popupOk})
            yes->onClick.Subscribe([popup] { popup->OnYesClick(); });
        out.popupNo->onClick.Subscribe([popup] { popup->OnNoClick(); });
    }
    return out;
}

}  // namespace hv::hud
