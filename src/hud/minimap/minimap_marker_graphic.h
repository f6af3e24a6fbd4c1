#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_graphic.h"

namespace hv::hud {

// A minimap marker drawn in code: the sprite name picks the shape ("Player" arrow, "Target" pin,
// "Yard" house, "Pinned" chevron), the object's local z rotation turns it (degrees, counter-clockwise).
// Shapes are filled row by row so any angle draws without a texture per angle.
class MinimapMarkerGraphic : public ui::UiGraphic {
public:
    MinimapMarkerGraphic() { raycastTarget = false; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    const std::string& spriteName() const { return spriteName_; }
    void Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) override;

    // The outline of a shape in a unit box (-1..1, y up); empty for an unknown name.
    static std::vector<glm::vec2> ShapeOf(const std::string& spriteName);

private:
    std::string spriteName_;
};

// Fills a convex polygon given in screen pixels (y down) with one quad per pixel row.
void FillConvexPolygon(ui::UiDrawBuilder& builder, const std::vector<glm::vec2>& points,
                       const glm::vec4& colour);

// The route to the destination over the map picture: a polyline in container units (origin lower-left),
// drawn as a thick dotted stroke clipped to the container.
class RouteLineGraphic : public ui::UiGraphic {
public:
    RouteLineGraphic() { raycastTarget = false; }
    std::vector<glm::vec2> points;
    glm::vec2 containerSize{1.0f};
    float thickness = 4.0f;  // reference pixels
    void Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) override;
};

}  // namespace hv::hud
