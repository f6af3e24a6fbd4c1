/*
 * Rasterises simple shapes into an RGBA byte buffer. Each shape method wraps a signed distance,
 * negative inside, in a lambda and hands it to Paint, which samples it at every pixel centre and
 * blends the colour over what is there. The rotation set last applies to each shape painted after
 * it.
 */
#include "hud/icons/icon_canvas.h"

#include <algorithm>
#include <cmath>

namespace hv::hud {
namespace {

// Shrinks the box by r on each side, measures the distance to that, then takes r off again, which
// rounds the corners. r must not exceed half the shorter side; at exactly half, the ends become
// semicircles.
float BoxSdf(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SegmentSdf(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping h keeps the nearest point between a and b. The lower bound on the divisor makes a
    // line with a == b a dot instead of dividing by zero.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Exact distance to a simple polygon, negative inside.
float PolygonSdf(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Needs at least one point, and neighbouring points must differ because each edge's squared
    // length is a divisor below.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge crossed by a horizontal ray from p: an odd number of
        // crossings means inside. This also works for concave outlines.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

// All zeros is fully transparent. The size is widened before multiplying, so the product is not
// computed in int.
IconCanvas::IconCanvas(int size) : size_(size), rgba_(std::size_t(size) * size * 4, 0) {}

// Replaces the previous rotation instead of adding to it; pixels already painted stay as they are.
void IconCanvas::SetRotation(float degrees, glm::vec2 centre) {
    const float r = degrees * kPi / 180.0f;
    rotCos_ = std::cos(r);
    rotSin_ = std::sin(r);
    rotCentre_ = centre;
}

template <class Sdf>
void IconCanvas::Paint(const Sdf& sdf, glm::vec4 color) {
    const float pixel = 1.0f / float(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            glm::vec2 p{(float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel};
            // Shapes turn clockwise, so the sample point turns the other way.
            const glm::vec2 d = p - rotCentre_;
            // At 90 degrees a pixel 0.2 right of the centre samples the point 0.2 above it, so
            // what pointed up now points right.
            p = rotCentre_ + glm::vec2(d.x * rotCos_ + d.y * rotSin_, -d.x * rotSin_ + d.y * rotCos_);
            // The edge is blended over one pixel: a distance of 0 gives 0.5, half a pixel inside
            // gives 1 and half a pixel outside gives 0.
            const float coverage = std::clamp(0.5f - sdf(p) / pixel, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            std::uint8_t* px = &rgba_[(std::size_t(y) * size_ + x) * 4];
            const float srcA = color.w * coverage;
            const float dstA = px[3] / 255.0f;
            // Source-over blending with colour stored unmultiplied by alpha: half-covered red on
            // an empty pixel stays pure red with alpha 0.5.
            const float outA = srcA + dstA * (1.0f - srcA);
            for (int c = 0; c < 3; ++c) {
                const float dst = px[c] / 255.0f;
                // A colour with alpha 0 on an empty pixel gives outA 0, hence the test before
                // dividing.
                const float out = outA > 0.0f ? (color[c] * srcA + dst * dstA * (1.0f - srcA)) / outA : 0.0f;
                px[c] = std::uint8_t(std::clamp(out, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            px[3] = std::uint8_t(std::clamp(outA, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

void IconCanvas::Circle(glm::vec2 centre, float radius, glm::vec4 color) {
    Paint([&](glm::vec2 p) { return glm::length(p - centre) - radius; }, color);
}

// The stroke is centred on the radius: 0.45 with thickness 0.035 covers 0.4325 to 0.4675.
void IconCanvas::Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color) {
    Paint([&](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; }, color);
}

void IconCanvas::Arc(glm::vec2 centre, float radius, float thickness, float fromDeg, float toDeg,
                     glm::vec4 color) {
    const float from = fromDeg * kPi / 180.0f, to = toDeg * kPi / 180.0f;
    const glm::vec2 a = centre + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 b = centre + radius * glm::vec2(std::cos(to), std::sin(to));
    Paint(
        [&](glm::vec2 p) {
            // atan2 returns -180 to 180 degrees, so angles before the start are raised by full
            // turns: for an arc from 342 to 390, a point at 10 becomes 370 and lies inside. Angles
            // are never lowered, so an arc must not start below -180.
            float angle = std::atan2(p.y - centre.y, p.x - centre.x);
            while (angle < from) angle += 2.0f * kPi;
            const float ring = std::abs(glm::length(p - centre) - radius) - thickness * 0.5f;
            if (angle <= to) return ring;
            // Beyond the sweep the distance to the nearer end point forms the round caps.
            return std::min(glm::length(p - a), glm::length(p - b)) - thickness * 0.5f;
        },
        color);
}

void IconCanvas::Box(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 color) {
    Paint([&](glm::vec2 p) { return BoxSdf(p, (min + max) * 0.5f, (max - min) * 0.5f, cornerRadius); },
          color);
}

void IconCanvas::BoxFrame(glm::vec2 min, glm::vec2 max, float cornerRadius, float thickness,
                          glm::vec4 color) {
    Paint(
        [&](glm::vec2 p) {
            // The absolute value turns the filled box into a stroke, half of it outside the min
            // and max corners.
            return std::abs(BoxSdf(p, (min + max) * 0.5f, (max - min) * 0.5f, cornerRadius)) -
                   thickness * 0.5f;
        },
        color);
}

// The round ends reach half the thickness past a and b.
void IconCanvas::Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
    Paint([&](glm::vec2 p) { return SegmentSdf(p, a, b) - thickness * 0.5f; }, color);
}

void IconCanvas::Polygon(const std::vector<glm::vec2>& points, glm::vec4 color) {
    // Fewer than three points enclose no area, and PolygonSdf reads v[0] unchecked.
    if (points.size() < 3) return;
    Paint([&](glm::vec2 p) { return PolygonSdf(p, points); }, color);
}

}  // namespace hv::hud
