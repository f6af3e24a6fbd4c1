#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace hv::ui {

// A picture in a texture: the texture id (0 = plain white), its part of the texture, its size in
// pixels and, for 9-slicing, the borders (left, top, right, bottom) in pixels that must not stretch.
struct Sprite {
    std::uint32_t texture = 0;
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    glm::vec2 size{1.0f};
    glm::vec4 border{0.0f};
};

// Icons drawn in code: white shapes with anti-aliased edges, tinted by the widget colour.
enum class Shape { Circle, Ring, RoundedRect, RoundedFrame, TriangleRight, TriangleUp, Cross, Check };

struct ShapeImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// `radius` is the corner radius of rounded shapes; `thickness` the stroke of rings, frames, crosses
// and checks. All in pixels.
ShapeImage RasterizeShape(Shape shape, int width, int height, float radius = 8.0f, float thickness = 3.0f);
// Rasterises and uploads through the texture registry; rounded shapes come back 9-sliced on their
// radius. Without a registry the sprite is the plain white texture.
Sprite MakeShapeSprite(Shape shape, int width, int height, float radius = 8.0f, float thickness = 3.0f);

}  // namespace hv::ui
