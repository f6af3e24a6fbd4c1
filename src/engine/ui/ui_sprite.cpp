/*
 * Draws simple interface shapes into images and wraps them as sprites. For each pixel,
 * RasterizeShape finds the signed distance to the shape's edge, negative inside, and turns it into
 * alpha. Colour stays white throughout, so a graphic's own colour can tint the result.
 * MakeShapeSprite adds the slicing border and uploads the pixels if a texture registry exists.
 */
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_registry.h"

namespace hv::ui {
namespace {

float RoundedBoxDistance(glm::vec2 p, glm::vec2 halfSize, float r) {
    // q is measured from a box shrunk by r, and subtracting r at the end grows it back with round
    // corners. For a half size of 10 and r of 4, the point (10, 0) gives q = (4, -6) and distance
    // 0; the centre gives -10.
    const glm::vec2 q = glm::abs(p) - halfSize + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping h makes points beyond an end measure to that end, which gives strokes round caps.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance to a triangle (negative inside).
float TriangleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float d = std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
    auto side = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 p2) {
        return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    };
    const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    // Accepting all signs positive or all negative makes the test independent of the order in
    // which the corners are given.
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

}  // namespace

ShapeImage RasterizeShape(Shape shape, int width, int height, float radius, float thickness) {
    ShapeImage image;
    image.width = std::max(1, width);
    image.height = std::max(1, height);
    image.rgba.assign(std::size_t(image.width) * image.height * 4, 255);
    const glm::vec2 half(image.width * 0.5f, image.height * 0.5f);
    const float r = std::min(radius, std::min(half.x, half.y));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - half;  // centre-relative, y down
            float d = 0.0f;
            switch (shape) {
                case Shape::Circle:
                    // The edge sits half a pixel inside the image so that its soft rim isn't cut
                    // off: at 32 by 32 the radius is 15.5 and alpha reaches zero at 16.
                    d = glm::length(p) - std::min(half.x, half.y) + 0.5f;
                    break;
                case Shape::Ring:
                    // Distance to the middle of the band, less half its thickness. At 32 by 32
                    // with thickness 4, the middle is at 13.5 and the band runs from 11.5 to 15.5.
                    d = std::abs(glm::length(p) - std::min(half.x, half.y) + thickness * 0.5f + 0.5f) -
                        thickness * 0.5f;
                    break;
                case Shape::RoundedRect:
                    d = RoundedBoxDistance(p, half - glm::vec2(0.5f), r);
                    break;
                case Shape::RoundedFrame:
                    // The box is drawn in by half the stroke as well, since the stroke extends to
                    // both sides of the outline.
                    d = std::abs(RoundedBoxDistance(p, half - glm::vec2(0.5f + thickness * 0.5f), r)) -
                        thickness * 0.5f;
                    break;
                case Shape::TriangleRight:
                    d = TriangleDistance(p, {-half.x + 1, -half.y + 1}, {half.x - 1, 0},
                                         {-half.x + 1, half.y - 1});
                    break;
                case Shape::TriangleUp:
                    d = TriangleDistance(p, {0, -half.y + 1}, {half.x - 1, half.y - 1},
                                         {-half.x + 1, half.y - 1});
                    break;
                case Shape::Cross: {
                    const glm::vec2 e = half - glm::vec2(thickness);
                    d = std::min(SegmentDistance(p, -e, e), SegmentDistance(p, {-e.x, e.y}, {e.x, -e.y})) -
                        thickness * 0.5f;
                    break;
                }
                case Shape::Check: {
                    // With y pointing down, the stroke goes from the left down to b, then up to
                    // the right.
                    const glm::vec2 a{-half.x * 0.7f, 0.0f}, b{-half.x * 0.15f, half.y * 0.55f},
                        c{half.x * 0.75f, -half.y * 0.6f};
                    d = std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)) - thickness * 0.5f;
                    break;
                }
            }
            // Gives a ramp one pixel wide: full at -0.5 and inside, none at 0.5 and outside, and
            // an alpha of 128 exactly on the edge.
            const float coverage = glm::clamp(0.5f - d, 0.0f, 1.0f);
            image.rgba[(std::size_t(y) * image.width + x) * 4 + 3] = std::uint8_t(coverage * 255.0f + 0.5f);
        }
    }
    return image;
}

Sprite MakeShapeSprite(Shape shape, int width, int height, float radius, float thickness) {
    Sprite sprite;
    const ShapeImage image = RasterizeShape(shape, width, height, radius, thickness);
    sprite.size = {float(image.width), float(image.height)};
    if (shape == Shape::RoundedRect || shape == Shape::RoundedFrame) {
        // The border must cover the curved corner and the stroke so that slicing stretches only
        // straight parts: radius 8 and thickness 2 give 10 on a 32 by 32 sprite.
        const float b =
            std::ceil(std::min(radius + thickness, std::min(sprite.size.x, sprite.size.y) * 0.5f));
        sprite.border = glm::vec4(b);
    }
    // Without a registry the sprite still gets its size and border, but its texture keeps the
    // default value.
    if (TextureRegistry* registry = TextureRegistry::Instance())
        sprite.texture = registry->Create(image.width, image.height, image.rgba.data(), true);
    return sprite;
}

}  // namespace hv::ui
