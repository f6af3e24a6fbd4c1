#include "services/native_bridge/toast_view.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_sprite.h"

namespace hv::services {
namespace {

using namespace hv::ui;

// Above the simulated adverts and the click lock: a phone draws its toasts over the app.
constexpr int kToastSortOrder = 400;
constexpr float kWidth = 720.0f;
constexpr float kHeight = 64.0f;
constexpr float kFromBottom = 70.0f;

}  // namespace

void ToastView::Awake() {
    GameObject& canvasObject = world().CreateObject("ToastCanvas", &gameObject().transform());
    auto& canvas = canvasObject.AddComponent<UiCanvas>();
    canvas.sortOrder = kToastSortOrder;
    canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();

    GameObject& box = world().CreateObject("Toast", &canvasObject.transform());
    auto& rect = box.AddComponent<UiRect>();
    rect.placement = RectPlacement::At(Anchor::Bottom, {kWidth, kHeight}, {0.0f, kFromBottom});
    auto& background = box.AddComponent<UiImage>();
    background.color = {0.12f, 0.12f, 0.13f, 0.92f};
    background.sprite = MakeShapeSprite(Shape::RoundedRect, 48, 48, 20.0f);
    background.sliced = true;
    background.raycastTarget = false;  // a toast never takes a tap from the game under it

    GameObject& text = world().CreateObject("ToastText", &box.transform());
    auto& textRect = text.AddComponent<UiRect>();
    textRect.placement = RectPlacement::Fill(10.0f);
    textRect.depth = 1;
    label_ = &text.AddComponent<UiLabel>();
    label_->fontSize = 24.0f;
    label_->align = HAlign::Center;
    label_->verticalAlign = VAlign::Middle;
    label_->color = {0.96f, 0.96f, 0.96f, 1.0f};

    layer_ = &canvasObject;
    // A toast asked for before the view was built still shows.
    label_->SetText(text_);
    layer_->SetActive(remaining_ > 0.0f);
}

void ToastView::Show(std::string_view text, float seconds) {
    text_ = std::string(text);
    remaining_ = std::max(seconds, 0.5f);  // a toast asked for 0 s would never be seen
    if (label_ != nullptr) label_->SetText(text_);
    if (layer_ != nullptr) layer_->SetActive(true);
}

void ToastView::Hide() {
    remaining_ = 0.0f;
    if (layer_ != nullptr) layer_->SetActive(false);
}

void ToastView::Update() {
    if (remaining_ <= 0.0f) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= 0.0f) Hide();
}

}  // namespace hv::services
