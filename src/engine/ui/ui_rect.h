#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv::ui {

// Screen rectangle in pixels, origin top-left.
struct Rect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    Rect Intersect(const Rect& o) const {
        return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))};
    }
    bool operator==(const Rect&) const = default;
};

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Stretch };

// Where a rect sits inside its parent. Anchors are fractions of the parent (0,0 top-left, 1,1
// bottom-right); offsets are in reference pixels (multiplied by the canvas scale) from the anchors to
// the rect's corners. Equal anchors pin the rect at a point with a fixed size; spread anchors stretch it.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 offsetMin{-50.0f}, offsetMax{50.0f};
    glm::vec2 pivot{0.5f};  // scaling centre, fraction of the rect

    // Pins the rect at a preset anchor with `size`, moved by `position` (reference pixels, inward
    // from the anchored edge for corners and sides). Stretch fills the parent inset by `position`.
    static RectPlacement At(Anchor anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
    static RectPlacement Fill(float inset = 0.0f);
};

Rect ResolveRect(const Rect& parent, const RectPlacement& placement, float scale);

// Pixels per reference pixel for a screen. `match` blends width (0) and height (1) in log space, so a
// 21:9 screen and a 4:3 screen both keep the interface readable.
float CanvasScale(glm::vec2 screen, glm::vec2 reference, float match);

// Root of an interface tree: screen-space, scales with resolution from its reference size. Widgets are
// objects below it with a UiRect each.
class UiCanvas : public Component {
public:
    glm::vec2 referenceSize{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // canvases draw in ascending order
    float scale() const { return scale_; }

private:
    friend class UiSystem;
    float scale_ = 1.0f;
};

// A widget's rectangle and the values tweens animate.
class UiRect : public Component {
public:
    RectPlacement placement;
    // Lay this rect out inside the screen's safe area instead of its parent (for panels under the canvas
    // that must avoid notches and rounded corners).
    bool fitSafeArea = false;
    // Drawn above lower depths; added to the parent's depth, so a popup's children share its layer.
    int depth = 0;
    glm::vec2 translation{0.0f};  // reference pixels, moved by position tweens
    glm::vec2 scale{1.0f};        // around the pivot, applies to children too
    float alpha = 1.0f;           // multiplies down the tree

    // Results of the last layout.
    const Rect& screenRect() const { return screenRect_; }
    const Rect& clipRect() const { return clipRect_; }
    float drawAlpha() const { return drawAlpha_; }
    float canvasScale() const { return canvasScale_; }
    int drawDepth() const { return drawDepth_; }

private:
    friend class UiSystem;
    Rect screenRect_, clipRect_{{0, 0}, {1e9f, 1e9f}};
    float drawAlpha_ = 1.0f;
    float canvasScale_ = 1.0f;
    int drawDepth_ = 0;
};

}  // namespace hv::ui
