/*
 * Keeps one interface rectangle clear of another by moving it along a single axis. Adjust measures
 * the widget on screen, takes out the shift it gave last time, and asks MinDistanceShift how far
 * the bare position has to move. Awake must come first, as it fetches the rect and the translation
 * that shifts are added to.
 */
#include "hud/layout/adjust_at_min_distance.h"

#include "engine/core/game_object.h"

namespace hv::hud {

// For Left, a self.min.x of 90 against a target.max.x of 100 and a margin of 10 gives 110 - 90 =
// 20, a move to the right. Right and Bottom give zero or negative shifts.
glm::vec2 MinDistanceShift(Sides side, const ui::Rect& self, const ui::Rect& target, float margin) {
    switch (side) {
        case Sides::Left:
            if (self.min.x <= target.max.x + margin) return {target.max.x + margin - self.min.x, 0.0f};
            break;
        case Sides::Right:
            if (self.max.x >= target.min.x - margin) return {target.min.x - margin - self.max.x, 0.0f};
            break;
        case Sides::Top:  // interface pixels count downwards: the top is the smaller y
            if (self.min.y <= target.max.y + margin) return {0.0f, target.max.y + margin - self.min.y};
            break;
        case Sides::Bottom:
            if (self.max.y >= target.min.y - margin) return {0.0f, target.min.y - margin - self.max.y};
            break;
    }
    return glm::vec2(0.0f);
}

void AdjustAtMinDistance::Awake() {
    self_ = gameObject().GetComponent<ui::UiRect>();
    if (self_ != nullptr) initialTranslation_ = self_->translation;
    if (selectedRunOn == RunOn::Creation) Adjust();
}

void AdjustAtMinDistance::Start() {
    if (selectedRunOn == RunOn::FirstFrame) Adjust();
}

void AdjustAtMinDistance::OnEnable() {
    if (selectedRunOn == RunOn::EachEnable) Adjust();
}

void AdjustAtMinDistance::LateUpdate() {
    if (selectedRunOn == RunOn::EveryFrame) Adjust();
}

void AdjustAtMinDistance::Adjust() {
    if (self_ == nullptr) return;
    // Nothing to keep away from (hidden, gone): back where it was laid out.
    if (targetWidget == nullptr || targetWidget->isDestroyed() ||
        !targetWidget->gameObject().activeInHierarchy()) {
        shift_ = glm::vec2(0.0f);
        self_->translation = initialTranslation_;
        return;
    }
    const float scale = self_->canvasScale() > 0.0f ? self_->canvasScale() : 1.0f;
    // Where it would be without the shift given last time, from the last layout.
    ui::Rect base = self_->screenRect();
    // Without this the widget's own shift would count as distance already kept, and it would jump
    // back and forth on alternate frames.
    base.min -= shift_ * scale;
    base.max -= shift_ * scale;
    const glm::vec2 size = base.size() / scale;
    if (size.x <= 0.0f && size.y <= 0.0f) return;  // not laid out yet
    if (initialSize_.x < 0.0f) initialSize_ = size;
    // Sizes are compared in reference pixels, so a change of canvas scale is not taken for growth;
    // half a pixel absorbs rounding.
    if (size.x > initialSize_.x + 0.5f || size.y > initialSize_.y + 0.5f) {
        shift_ = glm::vec2(0.0f);
    } else {
        shift_ =
            MinDistanceShift(selfSideToAdjust, base, targetWidget->screenRect(), marginDistance * scale) /
            scale;
    }
    self_->translation = initialTranslation_ + shift_;
}

}  // namespace hv::hud
