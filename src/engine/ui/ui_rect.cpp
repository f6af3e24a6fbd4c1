/*
 * Computes where widgets lie on screen. At and Fill describe a placement in parent fractions and
 * reference pixels, ResolveRect turns it into screen pixels for a given parent and scale, and
 * CanvasScale derives such a scale from the screen's size.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>

namespace hv::ui {

RectPlacement RectPlacement::At(Anchor anchor, glm::vec2 size, glm::vec2 position) {
    static constexpr glm::vec2 kAnchors[] = {{0, 0},    {0.5f, 0}, {1, 0},    {0, 0.5f}, {0.5f, 0.5f},
                                             {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
    // Stretch has no entry in kAnchors, which follows the order of the enum, so it must leave
    // before the lookup; only position.x is used, as the inset.
    if (anchor == Anchor::Stretch) return Fill(position.x);
    RectPlacement p;
    const glm::vec2 a = kAnchors[int(anchor)];
    p.anchorMin = p.anchorMax = a;
    p.pivot = a;
    // Positions count inward from the anchored edges: right and bottom anchors flip the sign.
    const glm::vec2 inward{a.x > 0.75f ? -1.0f : 1.0f, a.y > 0.75f ? -1.0f : 1.0f};
    // For BottomRight with size (100, 40) and position (10, 20), the corner is (-110, -60) and
    // offsetMax becomes (-10, -20).
    const glm::vec2 corner = position * inward - size * a;
    p.offsetMin = corner;
    p.offsetMax = corner + size;
    return p;
}

RectPlacement RectPlacement::Fill(float inset) {
    RectPlacement p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.offsetMin = glm::vec2(inset);
    p.offsetMax = glm::vec2(-inset);
    return p;
}

Rect ResolveRect(const Rect& parent, const RectPlacement& placement, float scale) {
    const glm::vec2 size = parent.size();
    Rect r{parent.min + placement.anchorMin * size + placement.offsetMin * scale,
           parent.min + placement.anchorMax * size + placement.offsetMax * scale};
    r.max = glm::max(r.max, r.min);  // offsets larger than the parent collapse to nothing, not inside out
    return r;
}

float CanvasScale(glm::vec2 screen, glm::vec2 reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blending logarithms makes doubling and halving cancel out: twice the width and half the
    // height at match 0.5 give 1, where a plain average would give 1.25.
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * glm::clamp(match, 0.0f, 1.0f));
}

}  // namespace hv::ui
