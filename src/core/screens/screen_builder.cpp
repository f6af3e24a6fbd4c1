/*
 * Turns screen definitions into trees of game objects with images, labels, buttons and behaviours.
 * BuildInterface makes the canvas and has BuildScreen build one hidden screen per known type, with
 * a built-in definition where none is given. BuildScreen goes through BuildWidget, which recurses
 * into children and adds the buttons, touch-only widgets and house ads it meets to a shared
 * BuildState; those lists then feed the screen's handlers. Behaviours that find widgets by name
 * are attached last, so names in the definitions matter to the code.
 */
#include "core/screens/screen_builder.h"

#include <algorithm>

#include "core/buttons/button_handler.h"
#include "core/screens/button_flash.h"
#include "core/screens/cover_image.h"
#include "core/screens/house_ad_spot.h"
#include "core/screens/icon_painter.h"
#include "core/screens/interface_root.h"
#include "core/screens/interface_theme.h"
#include "core/screens/level_completed_screen_behaviour.h"
#include "core/screens/objective_banner.h"
#include "core/screens/screen_loader.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "core/screens/screen_table.h"
#include "core/screens/set_title_text.h"
#include "core/screens/touch_screen_only.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::core {
namespace {

using namespace hv::ui;

GameObject& Node(World& world, std::string name, Transform& parent, const RectPlacement& placement) {
    GameObject& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<UiRect>().placement = placement;
    return o;
}

UiImage& AddImage(GameObject& o, const Sprite& sprite, glm::vec4 color, bool sliced, bool hits) {
    auto& image = o.AddComponent<UiImage>();
    image.sprite = sprite;
    image.sliced = sliced;
    image.color = color;
    image.raycastTarget = hits;
    return image;
}

void AddShadow(World& world, Transform& parent, bool round) {
    GameObject& shadow = Node(world, "shadow", parent, RectPlacement::Fill());
    shadow.GetComponent<UiRect>()->translation = {0.0f, 5.0f};
    AddImage(shadow, round ? CircleSprite() : RoundedSprite(), {0.0f, 0.0f, 0.0f, 0.35f}, !round, false);
}

// Reference-pixel size of a widget pinned at a point; stretched widgets report a typical button size.
glm::vec2 PinnedSize(const RectPlacement& p) {
    // With equal anchors the parent's size cancels out and the offsets alone give the size:
    // offsets (-150, 0) and (150, 76) give 300 by 76. A stretched widget's size depends on its
    // parent, which is not looked up here.
    if (p.anchorMin != p.anchorMax) return {240.0f, 72.0f};
    return p.offsetMax - p.offsetMin;
}

UiLabel& AddLabel(GameObject& o, const WidgetDef& def, glm::vec4 color) {
    auto& label = o.AddComponent<UiLabel>();
    label.fontSize = def.fontSize;
    label.align = def.align;
    label.verticalAlign = def.verticalAlign;
    label.color = color;
    label.SetText(def.text);
    return label;
}

// Lists gathered while one tree is built. The order of buttons is the order handed to controller
// navigation, and HouseAdSpot::buttonIndex refers to positions in it, so entries may only be
// appended.
struct BuildState {
    World& world;
    std::vector<ScreenButtons> buttons;
    std::vector<GameObject*> touchOnly;
    std::vector<HouseAdSpot*> houseAds;
};

void BuildWidget(BuildState& state, Transform& parent, const WidgetDef& def);

// The named holder carries the placement, while the image, UiButton and ButtonHandler sit on its
// child named face. Code that finds a button with FindWidget gets the holder and must look below
// it for those components.
void BuildButton(BuildState& state, GameObject& holder, const WidgetDef& def) {
    World& world = state.world;
    const StyleLook look = LookOf(def.style);
    const bool round = def.style == WidgetStyle::Round;
    const glm::vec4 fill = def.color.value_or(look.fill);
    if (look.shadow) AddShadow(world, holder.transform(), round);
    GameObject& face = Node(world, "face", holder.transform(), RectPlacement::Fill());
    UiImage& image = AddImage(face, round ? CircleSprite() : RoundedSprite(), fill, !round, true);
    auto& button = face.AddComponent<UiButton>();
    button.targetGraphic = &image;
    auto& handler = face.AddComponent<ButtonHandler>();
    handler.buttonActionType = def.action;
    handler.buttonEventType = def.event;
    handler.intPassParameter = def.param;
    handler.doHapticFeedback = def.haptic;

    const glm::vec2 size = PinnedSize(def.placement);
    // Icon and caption sizes follow from the button's size. A 300 by 76 button with its icon on
    // the left gets a 38 pixel icon offset by 22.8, and a caption starting at 62.32, just past the
    // icon's end at 60.8.
    const float h = size.y, shortSide = std::min(size.x, size.y);
    const bool hasText = !def.text.empty();
    const IconPlacement placement = !hasText ? IconPlacement::Only : def.iconPlacement;
    if (!def.icon.empty()) {
        RectPlacement at;
        switch (placement) {
            case IconPlacement::Only:
                at = RectPlacement::At(Anchor::Center, glm::vec2(shortSide * 0.56f));
                break;
            case IconPlacement::Above:
                // For a 100 by 100 button the icon is 42 square at offset 13 and the caption below
                // is 84 by 36 at offset 8, which together use 99 of the 100 in height.
                at = RectPlacement::At(Anchor::Top, glm::vec2(shortSide * 0.42f), {0.0f, size.y * 0.13f});
                break;
            case IconPlacement::Left:
                at = RectPlacement::At(Anchor::Left, glm::vec2(h * 0.5f), {h * 0.3f, 0.0f});
                break;
        }
        GameObject& icon = Node(world, "icon", face.transform(), at);
        AddImage(icon, IconSprite(def.icon), look.text, false, false);
    }
    if (hasText) {
        RectPlacement at = RectPlacement::Fill();
        if (!def.icon.empty() && placement == IconPlacement::Left) {
            at.offsetMin = {h * 0.82f, 4.0f};
            at.offsetMax = {-h * 0.14f, -4.0f};
        } else if (placement == IconPlacement::Above) {
            at = RectPlacement::At(Anchor::Bottom, {size.x - 16.0f, size.y * 0.36f}, {0.0f, size.y * 0.08f});
        } else {
            at.offsetMin = {12.0f, 4.0f};
            at.offsetMax = {-12.0f, -4.0f};
        }
        GameObject& caption = Node(world, "caption", face.transform(), at);
        AddLabel(caption, def, look.text);
    }
    // Children hang under the face and are built before this button is listed, so a navigable
    // button nested in another comes ahead of it in the navigation order.
    for (const WidgetDef& child : def.children) BuildWidget(state, face.transform(), child);
    if (def.navigable) state.buttons.push_back({&image, &handler, nullptr, nullptr, fill});
}

// A house-ad picture that is also a button; empty (and skipped by controller navigation in the
// television edition) until the house-ad layer shows an ad in it.
void BuildHouseAd(BuildState& state, GameObject& o, const WidgetDef& def) {
    UiImage& picture = AddImage(o, Sprite{}, def.color.value_or(glm::vec4(1.0f)), false, true);
    picture.SetEnabled(false);
    auto& spot = o.AddComponent<HouseAdSpot>();
    spot.slot = def.houseAdSlot;
    spot.offset = def.houseAdOffset;
    spot.picture = &picture;
    spot.button = &o.AddComponent<UiButton>();
    spot.button->targetGraphic = &picture;
    if (def.navigable) {
        // With two entries listed already the index is 2, the place the push below fills, so it
        // must be read before that push.
        spot.buttonIndex = static_cast<int>(state.buttons.size());
        state.buttons.push_back({nullptr, nullptr, &picture, nullptr, picture.color});
    }
    state.houseAds.push_back(&spot);
}

void BuildWidget(BuildState& state, Transform& parent, const WidgetDef& def) {
    World& world = state.world;
    const char* kindName = def.kind == WidgetKind::Button    ? "button"
                           : def.kind == WidgetKind::Label   ? "label"
                           : def.kind == WidgetKind::Icon    ? "icon"
                           : def.kind == WidgetKind::HouseAd ? "house ad"
                                                             : "panel";
    // An unnamed widget is named after its kind, so FindWidget with a name such as "panel" can hit
    // one of these first.
    GameObject& o = Node(world, def.name.empty() ? kindName : def.name, parent, def.placement);
    const StyleLook look = LookOf(def.style);
    switch (def.kind) {
        case WidgetKind::Panel:
            if (look.shadow) AddShadow(world, o.transform(), false);
            // Dim panels are flat fills without a sprite. A Plain panel gets an image only when it
            // has a colour; without one it is a bare container with no raycast target of its own.
            if (def.style == WidgetStyle::Dim)
                AddImage(o, Sprite{}, def.color.value_or(look.fill), false, true);
            else if (def.style != WidgetStyle::Plain || def.color)
                AddImage(o, RoundedSprite(), def.color.value_or(look.fill), true, true);
            if (!def.text.empty()) AddLabel(o, def, look.text);
            break;
        case WidgetKind::Label:
            AddLabel(o, def, def.color.value_or(look.text));
            break;
        case WidgetKind::Icon:
            AddImage(o, IconSprite(def.icon), def.color.value_or(glm::vec4(1.0f)), false, false);
            break;
        case WidgetKind::Button:
            BuildButton(state, o, def);
            break;
        case WidgetKind::HouseAd:
            BuildHouseAd(state, o, def);
            break;
    }
    // BuildButton has already built a button's children under its face; doing it here too would
    // create them twice.
    if (def.kind != WidgetKind::Button)
        for (const WidgetDef& child : def.children) BuildWidget(state, o.transform(), child);
    // A hidden button stays in state.buttons, so it still counts when startingSelection is worked
    // out.
    if (def.startsHidden) o.SetActive(false);
    if (def.touchOnly) state.touchOnly.push_back(&o);
}

// Per-screen behaviour that reads its widgets by name.
void AttachScreenBehaviour(GameObject& screen, const ScreenDef& def) {
    if (def.type == ScreenType::Menu)
        if (GameObject* title = FindWidget(screen, "title"))
            if (auto* label = title->GetComponent<UiLabel>())
                title->AddComponent<SetTitleText>().selfLabel = label;
    if (def.type == ScreenType::LevelCompleted) screen.AddComponent<LevelCompletedScreenBehaviour>();
    if (def.type == ScreenType::Ingame)
        if (GameObject* panel = FindWidget(screen, "objective")) {
            // The banner goes on the screen and not on the panel it switches off, so hiding the
            // panel leaves the banner's own object active. The text must lie inside the panel to
            // be found.
            auto& banner = screen.AddComponent<ObjectiveBanner>();
            banner.panel = panel;
            if (GameObject* text = FindWidget(*panel, "objective_text"))
                banner.label = text->GetComponent<UiLabel>();
        }
}

}  // namespace

GameObject& BuildWidgetUnder(World& world, Transform& parent, const WidgetDef& def) {
    // The lists collected here are dropped, so buttons, touch-only widgets and house ads built
    // this way are not handed to a highlight handler or to TouchScreenOnly.
    BuildState state{world, {}, {}, {}};
    BuildWidget(state, parent, def);
    // Relies on CreateObject appending to the parent: the new widget is then the last child, and
    // its own children do not disturb that because they go below it.
    return parent.children().back()->gameObject();
}

// Depth first: a child's whole subtree is searched before the next sibling, so with a duplicate
// name a deeply nested object in an earlier branch wins over a direct child further on. The root's
// own name is not tested.
GameObject* FindWidget(GameObject& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        GameObject& o = child->gameObject();
        if (o.name() == name) return &o;
        if (GameObject* found = FindWidget(o, name)) return found;
    }
    return nullptr;
}

GameObject& BuildScreen(World& world, Transform& parent, const ScreenDef& def) {
    GameObject& screen = Node(world, std::string("screen ") + std::string(InfoOf(def.type).name), parent,
                              RectPlacement::Fill());
    // Built hidden: components wake when the screen is first shown, after the whole tree exists.
    screen.SetActive(false);
    if (def.backdrop == Backdrop::Dim) {
        GameObject& dim = Node(world, "backdrop", screen.transform(), RectPlacement::Fill());
        AddImage(dim, Sprite{}, {0.0f, 0.0f, 0.02f, 0.6f}, false, true);
    } else if (def.backdrop == Backdrop::Scene) {
        GameObject& scene = Node(world, "backdrop", screen.transform(), RectPlacement::Fill());
        AddImage(scene, SceneBackdropSprite(), glm::vec4(1.0f), false, true);
        scene.AddComponent<CoverImage>();
    }
    GameObject& safe = Node(world, "safe area", screen.transform(), RectPlacement::Fill());
    BuildState state{world, {}, {}, {}};
    for (const WidgetDef& widget : def.widgets) BuildWidget(state, safe.transform(), widget);
    // The empty check also guards the clamp below, whose upper bound would be -1 without buttons.
    if (def.navigable && !state.buttons.empty()) {
        auto& highlight = screen.AddComponent<ScreenOptionHighlightHandler>();
        for (HouseAdSpot* spot : state.houseAds)
            if (spot->buttonIndex >= 0) spot->highlight = &highlight;
        highlight.buttons = std::move(state.buttons);
        highlight.screenType = def.type;
        // With four buttons a starting selection of 9 becomes 3 and one of -2 becomes 0.
        highlight.startingSelection = std::clamp(def.startingSelection, 0, int(highlight.buttons.size()) - 1);
    }
    if (!state.touchOnly.empty()) screen.AddComponent<TouchScreenOnly>().widgets = std::move(state.touchOnly);
    AttachScreenBehaviour(screen, def);
    return screen;
}

ScreenManager& BuildInterface(World& world, const std::vector<ScreenDef>& screens) {
    GameObject& canvasObject = world.CreateObject("interface");
    auto& canvas = canvasObject.AddComponent<UiCanvas>();
    canvas.referenceSize = kReferenceSize;
    canvas.matchWidthOrHeight = 1.0f;  // landscape game: scale with height so 21:9 gains room, 4:3 fits
    canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
    auto& root = canvasObject.AddComponent<InterfaceRoot>();
    auto& manager = canvasObject.AddComponent<ScreenManager>();
    // Indexed by the enum value, so every real screen type must be numbered below Unknown.
    manager.screenObj.assign(static_cast<std::size_t>(ScreenType::Unknown), nullptr);
    for (const ScreenInfo& info : AllScreens()) {
        if (info.type == ScreenType::Unknown) continue;
        const auto def = std::find_if(screens.begin(), screens.end(),
                                      [&](const ScreenDef& s) { return s.type == info.type; });
        // The conditional yields a temporary ScreenDef that dies at the end of this statement, so
        // BuildScreen may copy from the definition but must not keep a reference to it.
        GameObject& screen = BuildScreen(world, canvasObject.transform(),
                                         def != screens.end() ? *def : FallbackScreen(info.type));
        manager.screenObj[static_cast<std::size_t>(info.type)] = &screen;
        if (GameObject* safe = FindWidget(screen, "safe area"))
            root.safeAreaPanels.push_back(safe->GetComponent<UiRect>());
        if (info.type == ScreenType::Ingame) {
            if (GameObject* bar = FindWidget(screen, "top_bar"))
                manager.ingameTopContainer = bar->GetComponent<UiRect>();
            WireIngameButtonFlashes(screen);
        }
    }
    return manager;
}

std::vector<ScreenDef> LoadScreensLogged(const std::filesystem::path& contentDir) {
    content::ContentIssues issues;
    std::vector<ScreenDef> screens = LoadScreenFolder(contentDir / "screens", issues);
    // The path is printed only when there is one: a duplicate screen starts with "screens/b.json
    // at screen:", while a screen that no file defines starts with just "screens:".
    for (const content::ContentIssue& issue : issues.all())
        log::Error("{}{}{}: {}", issue.file, issue.path.empty() ? "" : " at ", issue.path, issue.message);
    if (!issues.empty())
        log::Error("{} problem(s) in the screen files; screens without a usable file show a plain stand-in",
                   issues.size());
    return screens;
}

}  // namespace hv::core
