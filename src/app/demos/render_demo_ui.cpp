/*
 * Puts together a canvas object and hangs a title panel, a button and a map picture under it.
 * Widget makes each object together with its rect, and the builder then adds the image, label or
 * button to the object it gets back. Clicks come back through a subscription that rewrites the
 * button's own label and image. When asked for, a SelfClicker writes a touch into the shared
 * InputState over several frames, so the press takes the input path instead of calling the handler
 * directly.
 */
#include "app/demos/render_demo_ui.h"

#include <string>

#include "app/demos/render_demo_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::app {
namespace {

using namespace hv::ui;

// The returned object already has its UiRect, so callers add only the graphic. Frames and the
// button keep depth 0, and the label or picture inside them passes 1.
GameObject& Widget(World& world, const char* name, Transform& parent, const RectPlacement& placement,
                   int depth = 0) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.placement = placement;
    rect.depth = depth;
    return o;
}

// Presses the button like a finger would: down over its centre, then up a few frames later.
class SelfClicker : public Component {
public:
    UiRect* target = nullptr;
    // Counted in updates, starting from 1. With 20 the touch begins on update 20, turns stationary
    // on 21, ends on 24 and is removed on 25.
    int pressAt = 20;
    void Update() override {
        auto* input = InputState::Instance();
        // Returning before the count means that updates without an input state or a target use up
        // none of the schedule.
        if (input == nullptr || target == nullptr) return;
        ++frame_;
        auto& touches = input->touches();
        // Read again on each update, so the touch follows the button if the layout moves it. On a
        // screen 720 high, a centre at y 668 becomes a touch at y 52.
        const Rect r = target->screenRect();
        const float screenHeight = static_cast<float>(Screen::Height());
        const glm::vec2 at{r.center().x, screenHeight - r.center().y};  // touches count from the bottom
        if (frame_ == pressAt) touches = {{0, at, InputState::Touch::Phase::Began}};
        // Replaces the began phase after one update, so the press is not started again. Finger id
        // 0 stays the same in all three phases, which ties them to one touch.
        if (frame_ == pressAt + 1) touches = {{0, at, InputState::Touch::Phase::Stationary}};
        if (frame_ == pressAt + 4) touches = {{0, at, InputState::Touch::Phase::Ended}};
        // Without this the ended touch would stay in the list and could be read again on later
        // frames.
        if (frame_ == pressAt + 5) touches.clear();
    }

private:
    int frame_ = 0;
};

}  // namespace

// The scene has to be built before this call, because the minimap is looked at once, here. The
// scene reference is not kept afterwards.
void BuildRenderDemoUi(World& world, const RenderDemoScene& scene, bool pressButtonItself) {
    GameObject& canvasObject = world.CreateObject("canvas");
    canvasObject.AddComponent<UiCanvas>();
    canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
    Transform& canvas = canvasObject.transform();

    // Title panel with every markup form: six- and eight-digit colours closed by [-], bold, superscript,
    // and a line break.
    const Sprite panelSprite = MakeShapeSprite(Shape::RoundedRect, 48, 48, 12.0f);
    GameObject& panel =
        Widget(world, "title panel", canvas, RectPlacement::At(Anchor::TopLeft, {600, 96}, {20, 20}));
    auto& panelImage = panel.AddComponent<UiImage>();
    panelImage.sprite = panelSprite;
    // Slicing lets the one 48 by 48 rounded sprite serve boxes of 600 by 96, 260 by 64 and 232 by
    // 232 without stretching its corners.
    panelImage.sliced = true;
    panelImage.color = {0.05f, 0.07f, 0.1f, 0.72f};
    GameObject& title = Widget(world, "title", panel.transform(), RectPlacement::Fill(14.0f), 1);
    auto& label = title.AddComponent<UiLabel>();
    label.fontSize = 24.0f;
    label.SetText(
        "[FFC02A]Haulvane[-] [b]Simulator[/b] · render demo\n"
        "[b][FF5A3C]Shadows[-][/b], fog, sky · 10[sup]3[/sup] parts · [7FD4FFB0]translucent[-]");

    // A button that counts its presses and turns green once pressed.
    GameObject& buttonObject =
        Widget(world, "button", canvas, RectPlacement::At(Anchor::BottomLeft, {260, 64}, {20, 20}));
    auto& buttonImage = buttonObject.AddComponent<UiImage>();
    buttonImage.sprite = panelSprite;
    buttonImage.sliced = true;
    buttonImage.color = {0.16f, 0.42f, 0.85f, 0.95f};
    auto& button = buttonObject.AddComponent<UiButton>();
    GameObject& buttonTextObject =
        Widget(world, "button text", buttonObject.transform(), RectPlacement::Fill(6.0f), 1);
    auto& buttonText = buttonTextObject.AddComponent<UiLabel>();
    buttonText.fontSize = 24.0f;
    buttonText.align = HAlign::Center;
    buttonText.verticalAlign = VAlign::Middle;
    buttonText.SetText("[b]Press me[/b]");
    // The count is shared because the handler runs after this function has returned. The label and
    // image are captured by reference, so both components must exist for as long as the button can
    // be clicked.
    auto presses = std::make_shared<int>(0);
    button.onClick.Subscribe([presses, &buttonText, &buttonImage] {
        ++*presses;
        buttonText.SetText("[b]Pressed[/b] x" + std::to_string(*presses));
        buttonImage.color = {0.15f, 0.62f, 0.3f, 0.95f};
    });

    // The map camera's picture, framed, in the top-right corner.
    GameObject& mapFrame =
        Widget(world, "map frame", canvas, RectPlacement::At(Anchor::TopRight, {232, 232}, {20, 20}));
    auto& frameImage = mapFrame.AddComponent<UiImage>();
    frameImage.sprite = panelSprite;
    frameImage.sliced = true;
    frameImage.color = {0.05f, 0.07f, 0.1f, 0.8f};
    GameObject& map = Widget(world, "map", mapFrame.transform(), RectPlacement::Fill(8.0f), 1);
    auto& mapImage = map.AddComponent<UiImage>();
    // With no minimap the image keeps its default sprite and the frame is still shown.
    if (scene.minimap) {
        mapImage.sprite.texture = scene.minimap->textureId();
        mapImage.sprite.size = {static_cast<float>(scene.minimap->width()),
                                static_cast<float>(scene.minimap->height())};
    }
    mapImage.raycastTarget = false;

    if (pressButtonItself) {
        GameObject& clickerObject = world.CreateObject("self clicker");
        auto& clicker = clickerObject.AddComponent<SelfClicker>();
        // Widget gave the button its rect, so this lookup finds one.
        clicker.target = buttonObject.GetComponent<UiRect>();
    }
}

}  // namespace hv::app
