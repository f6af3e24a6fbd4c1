/*
 * Draws the minimap's markers and its route line as plain coloured quads, without textures. A
 * marker looks up its outline by sprite name, turns it by the object's local z angle, scales it to
 * its rect and fills it twice, a dark rim below the coloured shape. The route line stamps small
 * squares along its points. Both convert from a space where y grows upwards to screen pixels,
 * where y grows downwards.
 */
#include "hud/minimap/minimap_marker_graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_draw_builder.h"
#include "engine/ui/ui_rect.h"
#include "hud/icons/hud_icon_image.h"

namespace hv::hud {

std::vector<glm::vec2> MinimapMarkerGraphic::ShapeOf(const std::string& name) {
    if (name == "Player") return {{0.0f, 1.0f}, {0.75f, -0.8f}, {0.0f, -0.4f}, {-0.75f, -0.8f}};
    if (name == "Target")
        return {{0.0f, -1.0f}, {0.8f, 0.1f}, {0.55f, 0.75f}, {0.0f, 1.0f}, {-0.55f, 0.75f}, {-0.8f, 0.1f}};
    if (name == "Yard") return {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.3f}, {0.0f, 1.0f}, {-0.8f, 0.3f}};
    if (name == "Pinned") return {{0.0f, 1.0f}, {0.9f, -0.2f}, {0.0f, 0.2f}, {-0.9f, -0.2f}};
    return {};
}

void FillConvexPolygon(ui::UiDrawBuilder& builder, const std::vector<glm::vec2>& pts,
                       const glm::vec4& colour) {
    if (pts.size() < 3) return;
    float top = pts[0].y, bottom = pts[0].y;
    for (const glm::vec2& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Each row is sampled at its pixel centre. For an outline from y 10.2 to 12.4 the rows 10, 11
    // and 12 are tried; row 12 samples 12.5, meets no edge, leaves left above right and so adds no
    // quad.
    for (float y = std::floor(top); y < bottom; y += 1.0f) {
        const float row = y + 0.5f;
        float left = 1e9f, right = -1e9f;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // Level edges are skipped because the interpolation below divides by b.y - a.y; the
            // edges joined to them supply the same end points.
            if ((row < std::min(a.y, b.y)) || (row > std::max(a.y, b.y)) || a.y == b.y) continue;
            const float x = a.x + (row - a.y) / (b.y - a.y) * (b.x - a.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right > left) builder.AddQuad({{left, y}, {right, y + 1.0f}}, {0, 0}, {1, 1}, colour, 0);
    }
}

void MinimapMarkerGraphic::Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) {
    const std::vector<glm::vec2> shape = ShapeOf(spriteName_);
    if (shape.empty() || rect.drawAlpha() <= 0.0f) return;
    const ui::Rect& r = rect.screenRect();
    const glm::vec2 centre = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    const float radians = glm::radians(LocalZDegrees(gameObject().transform()));
    const float c = std::cos(radians), s = std::sin(radians);
    auto place = [&](float grow) {
        std::vector<glm::vec2> out;
        out.reserve(shape.size());
        for (const glm::vec2& p : shape) {
            const glm::vec2 turned(c * p.x - s * p.y, s * p.x + c * p.y);
            // Screen rows grow downwards.
            out.emplace_back(centre.x + turned.x * (half.x + grow), centre.y - turned.y * (half.y + grow));
        }
        return out;
    };
    const float a = rect.drawAlpha() * color.w;
    // The rim goes first so the fill covers its middle. Its half extents grow by 2 reference
    // pixels, and its alpha follows the marker's, so both fade together.
    FillConvexPolygon(builder, place(2.0f * rect.canvasScale()), {0.05f, 0.07f, 0.1f, 0.85f * a});
    FillConvexPolygon(builder, place(0.0f), DrawColor(rect.drawAlpha()));
}

void RouteLineGraphic::Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) {
    if (points.size() < 2 || containerSize.x <= 0.0f || containerSize.y <= 0.0f) return;
    const ui::Rect& r = rect.screenRect();
    builder.SetClip(r.Intersect(rect.clipRect()));
    const glm::vec2 scale = r.size() / containerSize;
    auto toScreen = [&](glm::vec2 p) { return glm::vec2(r.min.x + p.x * scale.x, r.max.y - p.y * scale.y); };
    const float width = std::max(1.0f, thickness * rect.canvasScale());
    const float step = std::max(1.0f, width * 0.5f);
    const glm::vec4 c = DrawColor(rect.drawAlpha());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a = toScreen(points[i]), b = toScreen(points[i + 1]);
        const float length = glm::distance(a, b);
        // Skip segments wholly off the window: a long route would otherwise cost thousands of quads.
        const ui::Rect box{glm::min(a, b) - width, glm::max(a, b) + width};
        if (box.max.x < r.min.x || box.min.x > r.max.x || box.max.y < r.min.y || box.min.y > r.max.y)
            continue;
        // A stroke 4 pixels wide uses a step of 2, so a 10 pixel segment gets count 6 and seven
        // squares. The + 1 keeps count above zero, so two equal points cause no division by zero;
        // the cap bounds the quads one segment can add.
        const int count = std::min(4000, static_cast<int>(length / step) + 1);
        for (int k = 0; k <= count; ++k) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(count));
            builder.AddQuad({p - width * 0.5f, p + width * 0.5f}, {0, 0}, {1, 1}, c, 0);
        }
    }
    // Puts back the rect's own clip, which was narrowed above to the window.
    builder.SetClip(rect.clipRect());
}

}  // namespace hv::hud
