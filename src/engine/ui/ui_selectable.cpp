/*
 * Implements how widgets answer pointers and show it: tinting by state, clicks, toggles, sliders
 * and scroll lists. Pointer calls change a value or offset at once, using the screen rect of the
 * last layout, and LateUpdate then writes the result into the placements of child rects. Values
 * pass through one setter per widget, which holds the clamping or change check.
 */
#include "engine/ui/ui_selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace hv::ui {

void UiSelectable::Awake() {
    if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

void UiSelectable::OnDisable() {
    // A widget disabled in mid-press would otherwise still look pressed when enabled again. The
    // highlight is kept, since navigation sets it separately.
    pressCount_ = 0;
    pressedInside_ = hovered_ = false;
    ApplyTint();
}

SelectState UiSelectable::state() const {
    if (!interactable) return SelectState::Disabled;
    // The order of the tests is the priority. A press dragged off the widget falls through to the
    // states below.
    if (pressCount_ > 0 && pressedInside_) return SelectState::Pressed;
    if (hovered_) return SelectState::Hovered;
    if (highlighted_) return SelectState::Highlighted;
    return SelectState::Normal;
}

void UiSelectable::ApplyTint() {
    if (targetGraphic == nullptr) return;
    switch (state()) {
        case SelectState::Normal:
            targetGraphic->stateTint = normalTint;
            break;
        case SelectState::Highlighted:
            targetGraphic->stateTint = highlightedTint;
            break;
        case SelectState::Hovered:
            targetGraphic->stateTint = hoveredTint;
            break;
        case SelectState::Pressed:
            targetGraphic->stateTint = pressedTint;
            break;
        case SelectState::Disabled:
            targetGraphic->stateTint = disabledTint;
            break;
    }
}

void UiButton::PointerUp(glm::vec2, bool click) {
    // Release is raised for every pointer-up, and before the click when there is one.
    onRelease.Raise();
    if (click) onClick.Raise();
}

void UiToggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // The checkmark is updated even when the value is unchanged, which Start relies on to bring it
    // in line with the initial state.
    if (checkmark != nullptr) checkmark->SetActive(on);
    if (changed && notify) onValueChanged.Raise(on);
}

float UiSlider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void UiSlider::SetValue(float value, bool notify) {
    // NaN would slip through the clamp and never equal the stored value, so it is rejected here.
    if (std::isnan(value)) return;
    // std::clamp needs its bounds in order, so a reversed range is sorted first.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) value = std::round(value);
    // Comparing after rounding means that a whole-number slider at 2 raises nothing when dragged
    // to 2.3.
    if (value == value_) return;
    value_ = value;
    if (notify) onValueChanged.Raise(value_);
}

void UiSlider::FollowPointer(glm::vec2 p) {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    if (rect == nullptr) return;
    const Rect& r = rect->screenRect();
    // In a rect starting at 100 and 200 wide, a pointer at 150 gives 0.25, or 5 in a range of 0 to
    // 20. Pointers beyond the ends stick to them.
    const float t = r.size().x > 0.0f ? std::clamp((p.x - r.min.x) / r.size().x, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void UiSlider::LateUpdate() {
    const float t = normalizedValue();
    if (fill != nullptr) {
        fill->placement.anchorMin = {0.0f, 0.0f};
        fill->placement.anchorMax = {t, 1.0f};
    }
    if (handle != nullptr) handle->placement.anchorMin.x = handle->placement.anchorMax.x = t;
}

float UiScrollList::ContentHeight() const {
    if (content == nullptr) return 0.0f;
    const RectPlacement& p = content->placement;
    // The offsets alone give the height only while the top and bottom anchors are equal, as
    // LateUpdate makes them when stacking.
    return p.offsetMax.y - p.offsetMin.y;
}

float UiScrollList::MaxScroll() const {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    if (rect == nullptr || content == nullptr) return 0.0f;
    // Content is measured in reference pixels, so the view is converted: 600 screen pixels at
    // scale 1.5 are 400, and content of 1000 can scroll by 600.
    const float view = rect->screenRect().size().y / std::max(rect->canvasScale(), 1e-6f);
    return std::max(0.0f, ContentHeight() - view);
}

void UiScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(std::isnan(offset) ? 0.0f : offset, 0.0f, MaxScroll());
    if (content != nullptr) content->translation.y = -offset_;
}

void UiScrollList::PointerDrag(glm::vec2, glm::vec2 delta) {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    const float scale = rect != nullptr ? std::max(rect->canvasScale(), 1e-6f) : 1.0f;
    // Dragging down lowers the offset, so the content follows the pointer.
    SetScrollOffset(offset_ - delta.y / scale);
}

void UiScrollList::LateUpdate() {
    if (content == nullptr) return;
    if (stackItems) {
        float y = 0.0f;
        for (Transform* child : content->transform().children()) {
            if (!child->gameObject().activeSelf()) continue;
            UiRect* item = child->gameObject().GetComponent<UiRect>();
            if (item == nullptr) continue;
            // The height is read before the offsets are overwritten and survives the move, so
            // restacking gives the same result every time.
            const float h = item->placement.offsetMax.y - item->placement.offsetMin.y;
            item->placement.anchorMin = {0.0f, 0.0f};
            item->placement.anchorMax = {1.0f, 0.0f};
            item->placement.offsetMin = {item->placement.offsetMin.x, y};
            item->placement.offsetMax = {item->placement.offsetMax.x, y + h};
            y += h + spacing;
        }
        content->placement.anchorMin = {0.0f, 0.0f};
        content->placement.anchorMax = {1.0f, 0.0f};
        content->placement.offsetMin.y = 0.0f;
        // Takes off the gap after the last item: two items of 40 with spacing 4 leave y at 88 and
        // a height of 84. An empty list would go negative, hence the max.
        content->placement.offsetMax.y = std::max(0.0f, y - spacing);
    }
    // The content or view may have changed size, so the old offset is clamped again.
    SetScrollOffset(offset_);
}

}  // namespace hv::ui
