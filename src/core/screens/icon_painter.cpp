/*
 * Draws the interface's icons from formulas: each is a signed distance function built from a few
 * primitives that Union and Cut combine. PaintIcon evaluates one at every pixel centre and turns
 * the distance into alpha on a white picture. IconSprite looks in its own table of uploaded
 * sprites first, then asks the painted-picture cache, which is given PaintIcon as the painter, and
 * uploads the result. IconPaintings pairs the same keys with the same painters, so pictures made
 * ahead match what IconSprite asks for later.
 */
#include "core/screens/icon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/texture_registry.h"
#include "engine/ui/painted_image_cache.h"

namespace hv::core {
namespace {

using glm::vec2;
// Signed distances in icon units: the icon spans -1..1 both ways, y down. Negative inside.
using Sdf = std::function<float(vec2)>;

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The width is centred on the radius: r 0.72 with w 0.14 fills from 0.65 to 0.79.
float Ring(vec2 p, vec2 c, float r, float w) {
    return std::abs(glm::length(p - c) - r) - w * 0.5f;
}
// The rounding is taken out of the half size before it is added back, so the outer edges stay at c
// plus or minus half whatever the rounding. Keep round no larger than the smaller half; when equal
// to it, the ends become half circles, as in the links of Chain.
float Box(vec2 p, vec2 c, vec2 half, float round = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + vec2(round);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// A thick line with round ends; w is the full thickness. The nearest point on the line is found by
// projecting p and clamping to the two ends. The ends must differ, because their squared distance
// is the divisor.
float Segment(vec2 p, vec2 a, vec2 b, float w) {
    const vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - w * 0.5f;
}
// Takes the nearest distance over all edges and flips the sign at each edge that a sideways ray
// from p crosses, so an odd number of crossings means inside. The corners may run in either
// direction, and hollow outlines such as the star work too. It needs at least one corner, and no
// two neighbours may coincide, since the edge length is a divisor.
float Polygon(vec2 p, std::span<const vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // Starting j at the last corner closes the outline, so callers don't repeat the first one.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // The distances were compared squared, which leaves a single square root for the end.
    return s * std::sqrt(d);
}
// An arc of a ring from angle a0 to a1 (radians, 0 = right, clockwise on screen since y is down).
float Arc(vec2 p, vec2 c, float r, float w, float a0, float a1) {
    const vec2 q = p - c;
    // atan2 gives -pi to pi, so the angle is raised by full turns until it reaches a0. For an arc
    // from 3.5 to 5.9, the point straight up starts at -1.57 and becomes 4.71, which lies inside.
    // Angles are only raised, so a0 should not lie below -pi.
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 6.2831853f;
    // Beyond the span the nearest part is one of the two ends, which gives the arc round caps.
    if (a <= a1) return std::abs(glm::length(q) - r) - w * 0.5f;
    const vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w * 0.5f;
}
// Ten corners 36 degrees apart alternate between the outer and inner radius. The first angle is a
// quarter turn back from the right, which points up because y runs down.
float Star(vec2 p, vec2 c, float outer, float inner) {
    std::array<vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + i * 0.6283185f;
        v[i] = c + (i % 2 == 0 ? outer : inner) * vec2(std::cos(a), std::sin(a));
    }
    return Polygon(p, v);
}
// The nearest of several shapes wins. The list must not be empty.
float Union(std::initializer_list<float> d) {
    return std::min(d);
}
// Removes b from a: a point stays inside only if it is inside a and outside b. Like Union this may
// give a bound instead of the exact distance away from an edge, but zero still falls on the
// outline, which is what PaintIcon needs.
float Cut(float a, float b) {
    return std::max(a, -b);
}

float Truck(vec2 p) {
    const float cab = Box(p, {0.52f, -0.02f}, {0.3f, 0.34f}, 0.1f);
    const float box = Box(p, {-0.3f, -0.12f}, {0.55f, 0.44f}, 0.06f);
    const float window = Box(p, {0.6f, -0.16f}, {0.14f, 0.12f}, 0.04f);
    const float body = Cut(Union({cab, box}), window);
    const float wheels = Union({Circle(p, {-0.52f, 0.48f}, 0.2f), Circle(p, {0.48f, 0.48f}, 0.2f)});
    // The arches are 0.1 wider than the wheels, which leaves a clear band between wheel and body.
    // The wheels join after the cut, or the arches would erase them.
    const float gap = Union({Circle(p, {-0.52f, 0.48f}, 0.3f), Circle(p, {0.48f, 0.48f}, 0.3f)});
    return Union({Cut(body, gap), wheels});
}

float Trailer(vec2 p) {
    const float box = Box(p, {0.05f, -0.15f}, {0.7f, 0.4f}, 0.06f);
    const float wheel = Circle(p, {0.35f, 0.45f}, 0.2f);
    const float gap = Circle(p, {0.35f, 0.45f}, 0.3f);
    // The bar starts at the box's left edge, 0.05 - 0.7 = -0.65, and sticks out from there.
    const float hitch = Segment(p, {-0.65f, 0.3f}, {-0.86f, 0.3f}, 0.12f);
    return Union({Cut(box, gap), wheel, hitch});
}

float Chain(vec2 p, bool broken) {
    const float a = Box(p, {-0.35f, 0.0f}, {0.42f, 0.2f}, 0.2f);
    const float b = Box(p, {0.35f, 0.0f}, {0.42f, 0.2f}, 0.2f);
    // Taking the absolute distance less 0.08 turns each filled capsule into an outline 0.16 thick,
    // centred on its old edge. The two links span -0.77 to 0.07 and -0.07 to 0.77 before that, so
    // they overlap in the middle.
    float links = Union({std::abs(a) - 0.08f, std::abs(b) - 0.08f});
    // The cut clears the strip from -0.14 to 0.14, the whole overlap of the two links.
    if (broken) links = Cut(links, Box(p, {0.0f, 0.0f}, {0.14f, 0.5f}));
    return links;
}

float Gear(vec2 p) {
    const float a = std::atan2(p.y, p.x);
    // The cosine makes eight teeth around the circle. Scaling by 2.5 and clamping flattens tips
    // and valleys, so the radius runs between 0.61 and 0.83 with short slopes instead of a wave.
    const float teeth = glm::clamp(std::cos(a * 8.0f) * 2.5f, -1.0f, 1.0f) * 0.11f;
    const float outer = glm::length(p) - (0.72f + teeth);
    return Cut(outer, Circle(p, {0, 0}, 0.3f));
}

float Fuel(vec2 p) {
    const float body = Box(p, {-0.15f, 0.1f}, {0.45f, 0.72f}, 0.1f);
    const float window = Box(p, {-0.15f, -0.28f}, {0.27f, 0.2f}, 0.04f);
    const float hose = Union({Segment(p, {0.3f, -0.1f}, {0.62f, -0.1f}, 0.12f),
                              Segment(p, {0.62f, -0.1f}, {0.62f, 0.45f}, 0.12f),
                              Segment(p, {0.62f, -0.1f}, {0.45f, -0.55f}, 0.12f)});
    return Union({Cut(body, window), hose});
}

// Built once, on the first call. The keys are views of string literals and so stay valid for the
// whole run, which IconNames and the painters of IconPaintings rely on. A new icon needs only an
// entry here.
const std::map<std::string_view, Sdf, std::less<>>& Icons() {
    static const std::map<std::string_view, Sdf, std::less<>> icons{
        {"play",
         [](vec2 p) {
             // Subtracting a constant from a distance grows the shape by that much and rounds its
             // corners, here by 0.06.
             const std::array<vec2, 3> v{vec2{-0.45f, -0.7f}, vec2{0.7f, 0.0f}, vec2{-0.45f, 0.7f}};
             return Polygon(p, v) - 0.06f;
         }},
        {"pause",
         [](vec2 p) {
             return Union(
                 {Box(p, {-0.3f, 0}, {0.16f, 0.66f}, 0.08f), Box(p, {0.3f, 0}, {0.16f, 0.66f}, 0.08f)});
         }},
        {"truck", Truck},
        {"trailer", Trailer},
        {"link", [](vec2 p) { return Chain(p, false); }},
        {"unlink", [](vec2 p) { return Chain(p, true); }},
        {"camera",
         [](vec2 p) {
             const float body = Box(p, {0, 0.1f}, {0.8f, 0.52f}, 0.14f);
             const float top = Box(p, {-0.05f, -0.45f}, {0.3f, 0.12f}, 0.06f);
             // The hole has radius 0.34 and the disc inside it 0.2, leaving a clear ring 0.14
             // wide. The disc has to be added after the cut.
             return Union({Cut(Union({body, top}), Circle(p, {0, 0.1f}, 0.34f)), Circle(p, {0, 0.1f}, 0.2f)});
         }},
        {"siren",
         [](vec2 p) {
             // The cut box covers y from 0.15 down to 1.05, so only the upper half of the circle
             // remains.
             const float dome = Union({Cut(Circle(p, {0, 0.15f}, 0.5f), Box(p, {0, 0.6f}, {1, 0.45f})),
                                       Box(p, {0, 0.15f}, {0.5f, 0.001f})});
             const float base = Box(p, {0, 0.3f}, {0.68f, 0.14f}, 0.05f);
             const float rays = Union({Segment(p, {0, -0.58f}, {0, -0.85f}, 0.12f),
                                       Segment(p, {-0.58f, -0.35f}, {-0.8f, -0.55f}, 0.12f),
                                       Segment(p, {0.58f, -0.35f}, {0.8f, -0.55f}, 0.12f)});
             return Union({dome, base, rays});
         }},
        {"radio",
         [](vec2 p) {
             const float body = Box(p, {0, 0.2f}, {0.42f, 0.62f}, 0.12f);
             const float screen = Box(p, {0, 0.0f}, {0.26f, 0.18f}, 0.04f);
             const float antenna = Segment(p, {0.25f, -0.4f}, {0.25f, -0.9f}, 0.1f);
             const float grille =
                 Union({Box(p, {0, 0.42f}, {0.24f, 0.04f}), Box(p, {0, 0.58f}, {0.24f, 0.04f})});
             return Union({Cut(body, Union({screen, grille})), antenna});
         }},
        {"flip",
         [](vec2 p) {
             // With y down, the first arc passes over the top and the second under the bottom,
             // with gaps at the sides for the arrowheads.
             const float arcs =
                 Union({Arc(p, {0, 0}, 0.58f, 0.14f, 3.5f, 5.9f), Arc(p, {0, 0}, 0.58f, 0.14f, 0.36f, 2.8f)});
             const std::array<vec2, 3> a{vec2{0.38f, -0.42f}, vec2{0.82f, -0.3f}, vec2{0.6f, 0.06f}};
             // The same arrowhead turned by half a turn: every corner of a with both signs
             // changed. Change the two together.
             const std::array<vec2, 3> b{vec2{-0.38f, 0.42f}, vec2{-0.82f, 0.3f}, vec2{-0.6f, -0.06f}};
             return Union({arcs, Polygon(p, a), Polygon(p, b)});
         }},
        {"wrench",
         [](vec2 p) {
             const float handle = Segment(p, {-0.55f, 0.55f}, {0.2f, -0.2f}, 0.24f);
             // The bite is taken out of the head's upper right, on the far side from the handle,
             // to leave open jaws.
             const float head =
                 Cut(Circle(p, {0.35f, -0.35f}, 0.38f),
                     Union({Circle(p, {0.55f, -0.55f}, 0.22f), Box(p, {0.62f, -0.62f}, {0.15f, 0.15f})}));
             return Union({handle, head});
         }},
        {"fuel", Fuel},
        {"coin",
         [](vec2 p) {
             const float rim = Ring(p, {0, 0}, 0.72f, 0.14f);
             const float mark =
                 Union({Box(p, {0, 0}, {0.12f, 0.36f}, 0.04f), Box(p, {0, 0}, {0.3f, 0.1f}, 0.04f)});
             return Union({rim, mark});
         }},
        {"star",
         [](vec2 p) {
             return Star(p, {0, 0.06f}, 0.9f, 0.4f) - 0.04f;
         }},
        {"star-outline",
         [](vec2 p) {
             // The absolute distance leaves a band 0.14 thick along the star's edge, with the
             // middle empty.
             return std::abs(Star(p, {0, 0.06f}, 0.86f, 0.38f)) - 0.07f;
         }},
        {"gear", Gear},
        {"joystick",
         [](vec2 p) {
             return Union({Ring(p, {0, 0}, 0.72f, 0.12f), Circle(p, {0.12f, -0.12f}, 0.34f)});
         }},
        {"tilt",
         [](vec2 p) {
             // Turns the sample point by about 20 degrees, so the phone shapes measured in q come
             // out leaning while the arcs stay on p. The squares of 0.94 and 0.34 add up to nearly
             // 1, so lengths and edge softness are kept.
             const vec2 q{p.x * 0.94f + p.y * 0.34f, -p.x * 0.34f + p.y * 0.94f};
             const float phone = std::abs(Box(q, {0, 0}, {0.38f, 0.7f}, 0.12f)) - 0.07f;
             return Union({phone, Box(q, {0, 0.5f}, {0.12f, 0.035f}, 0.03f),
                           Arc(p, {0, 0}, 0.92f, 0.08f, 3.7f, 4.5f),
                           Arc(p, {0, 0}, 0.92f, 0.08f, 0.56f, 1.36f)});
         }},
        {"wheel",
         [](vec2 p) {
             const float rim = Ring(p, {0, 0}, 0.7f, 0.16f);
             const float hub = Circle(p, {0, 0}, 0.18f);
             const float spokes =
                 Union({Segment(p, {-0.66f, 0}, {0.66f, 0}, 0.14f), Segment(p, {0, 0}, {0, 0.66f}, 0.14f)});
             return Union({rim, hub, spokes});
         }},
        {"hand-left",
         [](vec2 p) {
             // The last of the five segments is the thumb, pointing left. PaintIcon mirrors this
             // drawing for "hand-right", so a change here shows in both.
             const float palm = Box(p, {0.1f, 0.3f}, {0.36f, 0.4f}, 0.16f);
             const float fingers = Union({Segment(p, {-0.14f, 0.0f}, {-0.14f, -0.6f}, 0.17f),
                                          Segment(p, {0.06f, 0.0f}, {0.06f, -0.72f}, 0.17f),
                                          Segment(p, {0.26f, 0.0f}, {0.26f, -0.66f}, 0.17f),
                                          Segment(p, {0.44f, 0.05f}, {0.44f, -0.45f}, 0.16f),
                                          Segment(p, {-0.22f, 0.35f}, {-0.58f, 0.0f}, 0.18f)});
             return Union({palm, fingers});
         }},
        {"home",
         [](vec2 p) {
             const std::array<vec2, 3> roof{vec2{0, -0.8f}, vec2{0.85f, -0.05f}, vec2{-0.85f, -0.05f}};
             const float house = Union({Polygon(p, roof), Box(p, {0, 0.35f}, {0.56f, 0.42f})});
             // The door is cut from roof and walls together, once they are one shape.
             return Cut(house, Box(p, {0, 0.5f}, {0.16f, 0.3f}, 0.04f));
         }},
        {"grid",
         [](vec2 p) {
             return Union({Box(p, {-0.36f, -0.36f}, {0.26f, 0.26f}, 0.08f),
                           Box(p, {0.36f, -0.36f}, {0.26f, 0.26f}, 0.08f),
                           Box(p, {-0.36f, 0.36f}, {0.26f, 0.26f}, 0.08f),
                           Box(p, {0.36f, 0.36f}, {0.26f, 0.26f}, 0.08f)});
         }},
        {"info",
         [](vec2 p) {
             return Cut(Circle(p, {0, 0}, 0.82f),
                        Union({Box(p, {0, 0.18f}, {0.1f, 0.34f}, 0.04f), Circle(p, {0, -0.38f}, 0.12f)}));
         }},
        {"power",
         [](vec2 p) {
             // The arc leaves a gap from 4.19 to 5.23, which is -1.05 plus a full turn. Its middle
             // is 4.71, straight up, where the upright bar passes through.
             return Union({Arc(p, {0, 0.08f}, 0.6f, 0.16f, -1.05f + 0.0f, 4.19f),
                           Segment(p, {0, -0.8f}, {0, -0.1f}, 0.16f)});
         }},
        {"check",
         [](vec2 p) {
             return Union({Segment(p, {-0.62f, 0.02f}, {-0.18f, 0.46f}, 0.2f),
                           Segment(p, {-0.18f, 0.46f}, {0.66f, -0.5f}, 0.2f)});
         }},
        {"cross",
         [](vec2 p) {
             return Union({Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.2f),
                           Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.2f)});
         }},
        {"lock",
         [](vec2 p) {
             const float body = Box(p, {0, 0.3f}, {0.56f, 0.44f}, 0.1f);
             // From pi to two pi is the upper half with y down. The legs carry on from its ends at
             // y -0.16 to 0, past the body's top edge at -0.14, so no gap shows.
             const float shackle = Arc(p, {0, -0.16f}, 0.34f, 0.14f, 3.14159f, 6.28318f);
             const float legs = Union({Segment(p, {-0.34f, -0.16f}, {-0.34f, 0.0f}, 0.14f),
                                       Segment(p, {0.34f, -0.16f}, {0.34f, 0.0f}, 0.14f)});
             return Union({Cut(body, Circle(p, {0, 0.28f}, 0.1f)), shackle, legs});
         }},
        {"arrow-left",
         [](vec2 p) {
             return Union({Segment(p, {0.3f, -0.62f}, {-0.32f, 0}, 0.2f),
                           Segment(p, {-0.32f, 0}, {0.3f, 0.62f}, 0.2f)});
         }},
        {"arrow-right",
         [](vec2 p) {
             return Union({Segment(p, {-0.3f, -0.62f}, {0.32f, 0}, 0.2f),
                           Segment(p, {0.32f, 0}, {-0.3f, 0.62f}, 0.2f)});
         }},
        {"map",
         [](vec2 p) {
             // The upper and lower edges zigzag in step, and the fold lines below join the inner
             // corners of both.
             const std::array<vec2, 8> v{vec2{-0.8f, -0.55f}, vec2{-0.28f, -0.75f}, vec2{0.28f, -0.55f},
                                         vec2{0.8f, -0.75f},  vec2{0.8f, 0.55f},    vec2{0.28f, 0.75f},
                                         vec2{-0.28f, 0.55f}, vec2{-0.8f, 0.75f}};
             const float sheet = Polygon(p, v);
             const float folds = Union({Segment(p, {-0.28f, -0.75f}, {-0.28f, 0.55f}, 0.08f),
                                        Segment(p, {0.28f, -0.55f}, {0.28f, 0.75f}, 0.08f)});
             return Cut(sheet, folds);
         }},
        {"cargo",
         [](vec2 p) {
             const float box = Box(p, {0, 0.05f}, {0.72f, 0.62f}, 0.06f);
             // Both strips are longer than the box, so the cuts run out through its edges and
             // divide it into four pieces.
             const float tape = Union({Box(p, {0, 0.05f}, {0.1f, 0.7f}), Box(p, {0, -0.22f}, {0.8f, 0.05f})});
             return Cut(box, tape);
         }},
        {"clock",
         [](vec2 p) {
             return Union({Ring(p, {0, 0}, 0.74f, 0.14f), Segment(p, {0, 0}, {0, -0.46f}, 0.13f),
                           Segment(p, {0, 0}, {0.34f, 0.2f}, 0.13f)});
         }},
        {"damage",
         [](vec2 p) {
             const std::array<vec2, 3> v{vec2{0, -0.8f}, vec2{0.86f, 0.68f}, vec2{-0.86f, 0.68f}};
             return Cut(Polygon(p, v) - 0.06f,
                        Union({Box(p, {0, 0.02f}, {0.08f, 0.3f}, 0.04f), Circle(p, {0, 0.46f}, 0.1f)}));
         }},
        {"spinner",
         [](vec2 p) {
             // Starts straight up and sweeps clockwise through about 285 degrees; the gap that
             // remains makes a rotation visible.
             return Arc(p, {0, 0}, 0.7f, 0.18f, -1.57f, 3.4f);
         }},
    };
    return icons;
}

// Sprites already uploaded, by icon name. The keys are owned strings, so a caller's view need not
// outlive the call, and the transparent comparison lets a view be looked up without making a
// string.
std::map<std::string, ui::Sprite, std::less<>>& Cache() {
    static std::map<std::string, ui::Sprite, std::less<>> cache;
    return cache;
}

// The size is also part of CacheKey, so changing it asks the picture cache for new entries and not
// for pictures of the old size.
constexpr int kIconPixels = 128;

}  // namespace

// The names come in the map's sorted order with "hand-right" last. The list is static, so the
// returned span stays valid.
std::span<const std::string_view> IconNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, sdf] : Icons()) out.push_back(name);
        out.push_back("hand-right");  // the left hand mirrored
        return out;
    }();
    return names;
}

bool HasIcon(std::string_view name) {
    // "hand-right" has no entry of its own in Icons, so it is tested separately here and mapped to
    // the left hand in PaintIcon.
    return name == "hand-right" || Icons().contains(name);
}

ui::ShapeImage PaintIcon(std::string_view name, int pixels) {
    ui::ShapeImage image;
    const bool mirrored = name == "hand-right";
    const auto found = Icons().find(mirrored ? std::string_view("hand-left") : name);
    // An unknown name or a size of zero or less gives back the untouched image, which IconSprite
    // recognises by its zero width.
    if (found == Icons().end() || pixels <= 0) return image;
    image.width = image.height = pixels;
    // Everything starts as opaque white and only alpha is written below. The colour stays white
    // even where nothing is drawn, so tinting and filtering bring no dark fringe to the edges.
    image.rgba.assign(std::size_t(pixels) * pixels * 4, 255);
    // The icon is 2 units across, so at 128 pixels one pixel is 1/64 of a unit.
    const float unitsPerPixel = 2.0f / pixels;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // Samples sit at pixel centres: at 128 pixels the first is at -0.992 and the last at
            // 0.992, which makes flipping the sign of x an exact mirror.
            vec2 p{(x + 0.5f) * unitsPerPixel - 1.0f, (y + 0.5f) * unitsPerPixel - 1.0f};
            if (mirrored) p.x = -p.x;
            const float d = found->second(p) / unitsPerPixel;  // in pixels
            // The edge is softened over one pixel: half a pixel inside gives full alpha, half a
            // pixel outside none, and a centre exactly on the edge 0.5, stored as 128.
            const float coverage = glm::clamp(0.5f - d, 0.0f, 1.0f);
            image.rgba[(std::size_t(y) * pixels + x) * 4 + 3] = std::uint8_t(coverage * 255.0f + 0.5f);
        }
    }
    return image;
}

// IconSprite and IconPaintings must both build their keys here, or pictures painted ahead would
// not be found.
std::string CacheKey(std::string_view name) {
    return "interface-icon/" + std::string(name) + "/" + std::to_string(kIconPixels);
}

ui::Sprite IconSprite(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    ui::Sprite sprite;
    // Painting every icon took a good part of each start; a launch reads them from the picture cache.
    const ui::ShapeImage image =
        ui::PaintedImageCache::Get(CacheKey(name), [&] { return PaintIcon(name, kIconPixels); });
    // Nothing is stored for an unknown name; the caller gets a default sprite.
    if (image.width == 0) return sprite;
    sprite.size = {float(image.width), float(image.height)};
    // Without a registry the sprite has its size but no uploaded texture. It is left out of the
    // table, so a later call tries the upload again.
    if (TextureRegistry* registry = TextureRegistry::Instance()) {
        sprite.texture = registry->Create(image.width, image.height, image.rgba.data(), true);
        cache.emplace(std::string(name), sprite);
    }
    return sprite;
}

// The next IconSprite call for a name uploads again, with pixels requested from the picture cache.
void ResetIconCache() {
    Cache().clear();
}

std::vector<ui::PaintedImageCache::Painting> IconPaintings() {
    std::vector<ui::PaintedImageCache::Painting> paintings;
    // Each painter captures its name by value, and the name views a literal, so it can run long
    // after this function has returned.
    for (std::string_view name : IconNames())
        paintings.push_back({CacheKey(name), [name] { return PaintIcon(name, kIconPixels); }});
    return paintings;
}

}  // namespace hv::core
