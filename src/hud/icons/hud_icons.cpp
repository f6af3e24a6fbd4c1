/*
 * Draws the HUD's icons in code and turns them into textured sprites. HudIconSprite first asks the
 * texture registry for a sprite it already issued, then the picture cache for the pixels, with a
 * paint function from one table as the source behind the cache. HudIconPaintings offers the cache
 * the same keys and painters ahead of time, so both go through PixelsOf and CacheKey. Within a
 * paint function later shapes cover earlier ones, so the order of the calls is part of the
 * picture.
 */
#include "hud/icons/hud_icons.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/painted_image_cache.h"

namespace hv::hud {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kAmber{1.0f, 0.75f, 0.16f, 1.0f};
const vec4 kWood{0.80f, 0.52f, 0.24f, 1.0f};
const vec4 kWoodDark{0.55f, 0.33f, 0.14f, 1.0f};
const vec4 kRed{1.0f, 0.35f, 0.24f, 1.0f};
const vec4 kGreen{0.36f, 0.84f, 0.42f, 1.0f};
const vec4 kTeal{0.22f, 0.82f, 0.78f, 1.0f};
const vec4 kDark{0.10f, 0.12f, 0.16f, 1.0f};

void Crate(IconCanvas& c) {
    // The dark box is 0.04 larger on each side than the light one painted over it, which leaves a
    // frame.
    c.Box({0.20f, 0.40f}, {0.80f, 0.90f}, 0.05f, kWoodDark);
    c.Box({0.24f, 0.44f}, {0.76f, 0.86f}, 0.03f, kWood);
    c.Line({0.27f, 0.47f}, {0.73f, 0.83f}, 0.06f, kWoodDark);
    c.Line({0.73f, 0.47f}, {0.27f, 0.83f}, 0.06f, kWoodDark);
    // Arrow into the crate: loading.
    c.Box({0.44f, 0.06f}, {0.56f, 0.24f}, 0.02f, kAmber);
    c.Polygon({{0.32f, 0.22f}, {0.68f, 0.22f}, {0.50f, 0.38f}}, kAmber);
}

void Trailer(IconCanvas& c, const vec4& linkColor, bool broken) {
    c.Box({0.30f, 0.28f}, {0.94f, 0.68f}, 0.04f, kWhite);
    c.Box({0.34f, 0.32f}, {0.90f, 0.64f}, 0.02f, vec4(0.80f, 0.85f, 0.92f, 1.0f));
    for (float x : {0.48f, 0.62f, 0.76f})
        c.Line({x, 0.34f}, {x, 0.62f}, 0.025f, vec4(0.6f, 0.66f, 0.75f, 1.0f));
    c.Circle({0.46f, 0.74f}, 0.075f, kDark);
    c.Circle({0.66f, 0.74f}, 0.075f, kDark);
    c.Circle({0.46f, 0.74f}, 0.03f, kWhite);
    c.Circle({0.66f, 0.74f}, 0.03f, kWhite);
    // The coupling: a chain of two links, pulled apart when broken.
    if (broken) {
        // Each ring reaches 0.065 + 0.02 = 0.085 from its centre and the centres are 0.17 apart,
        // so the links touch without interlocking. The two short strokes mark the break.
        c.Ring({0.10f, 0.56f}, 0.065f, 0.04f, linkColor);
        c.Ring({0.27f, 0.56f}, 0.065f, 0.04f, linkColor);
        c.Line({0.15f, 0.40f}, {0.19f, 0.47f}, 0.03f, linkColor);
        c.Line({0.22f, 0.70f}, {0.18f, 0.64f}, 0.03f, linkColor);
    } else {
        // Here the centres are only 0.11 apart and each ring reaches 0.0925, so the links overlap.
        c.Ring({0.12f, 0.56f}, 0.07f, 0.045f, linkColor);
        c.Ring({0.23f, 0.56f}, 0.07f, 0.045f, linkColor);
    }
}

void Target(IconCanvas& c) {
    // Painted from the largest disc to the smallest: each leaves only a band of the one before,
    // such as white from 0.34 to 0.42. Another order would hide the inner discs.
    c.Circle({0.5f, 0.5f}, 0.42f, kWhite);
    c.Circle({0.5f, 0.5f}, 0.34f, kRed);
    c.Circle({0.5f, 0.5f}, 0.25f, kWhite);
    c.Circle({0.5f, 0.5f}, 0.16f, kRed);
    c.Circle({0.5f, 0.5f}, 0.07f, kWhite);
}

void Phone(IconCanvas& c) {
    c.Box({0.28f, 0.12f}, {0.62f, 0.88f}, 0.07f, kWhite);
    c.Box({0.32f, 0.20f}, {0.58f, 0.74f}, 0.02f, kDark);
    c.Circle({0.45f, 0.81f}, 0.035f, kDark);
    // Both arcs are centred on the phone's right edge, and -50 to 50 degrees spans the right-hand
    // side, so the waves spread away from it.
    c.Arc({0.62f, 0.40f}, 0.14f, 0.045f, -50.0f, 50.0f, kTeal);
    c.Arc({0.62f, 0.40f}, 0.25f, 0.045f, -50.0f, 50.0f, kTeal);
}

void Coins(IconCanvas& c) {
    for (int i = 0; i < 3; ++i) {
        // Stacks from the bottom up (0.78, 0.66, 0.54), so each coin covers the upper edge of the
        // one below.
        const float y = 0.78f - 0.12f * float(i);
        c.Box({0.16f, y - 0.06f}, {0.64f, y + 0.06f}, 0.06f, vec4(0.75f, 0.52f, 0.08f, 1.0f));
        // Ends 0.03 above the lower edge of the darker box, which stays visible as the coin's rim.
        c.Box({0.16f, y - 0.08f}, {0.64f, y + 0.03f}, 0.055f, kAmber);
    }
    c.Circle({0.66f, 0.34f}, 0.24f, vec4(0.75f, 0.52f, 0.08f, 1.0f));
    c.Circle({0.66f, 0.33f}, 0.21f, kAmber);
    c.Ring({0.66f, 0.33f}, 0.15f, 0.025f, vec4(1.0f, 0.9f, 0.5f, 1.0f));
    c.Line({0.66f, 0.22f}, {0.66f, 0.44f}, 0.045f, vec4(0.6f, 0.4f, 0.05f, 1.0f));
    c.Line({0.60f, 0.28f}, {0.72f, 0.28f}, 0.035f, vec4(0.6f, 0.4f, 0.05f, 1.0f));
    c.Line({0.60f, 0.38f}, {0.72f, 0.38f}, 0.035f, vec4(0.6f, 0.4f, 0.05f, 1.0f));
}

void Radio(IconCanvas& c) {
    // The antenna comes before the body, which hides its lower end at y 0.40 behind a top edge at
    // 0.38.
    c.Line({0.30f, 0.40f}, {0.68f, 0.10f}, 0.045f, kWhite);
    c.Circle({0.68f, 0.10f}, 0.04f, kAmber);
    c.Box({0.14f, 0.38f}, {0.86f, 0.86f}, 0.08f, kWhite);
    c.Box({0.20f, 0.46f}, {0.52f, 0.78f}, 0.04f, kDark);
    for (float y : {0.52f, 0.60f, 0.68f})
        c.Line({0.25f, y}, {0.47f, y}, 0.03f, vec4(0.5f, 0.55f, 0.62f, 1.0f));
    c.Circle({0.69f, 0.56f}, 0.08f, kAmber);
    c.Circle({0.69f, 0.74f}, 0.05f, kDark);
}

void Siren(IconCanvas& c) {
    c.Box({0.18f, 0.72f}, {0.82f, 0.86f}, 0.03f, kWhite);
    c.Box({0.28f, 0.40f}, {0.72f, 0.74f}, 0.02f, kRed);
    // With radius 0.22 around x 0.5 the disc is exactly as wide as the box below it (0.28 to
    // 0.72), so the two merge into a dome.
    c.Circle({0.5f, 0.42f}, 0.22f, kRed);
    c.Box({0.40f, 0.36f}, {0.48f, 0.64f}, 0.03f, vec4(1.0f, 0.7f, 0.6f, 1.0f));
    c.Line({0.5f, 0.04f}, {0.5f, 0.12f}, 0.045f, kAmber);
    c.Line({0.14f, 0.20f}, {0.21f, 0.26f}, 0.045f, kAmber);
    c.Line({0.86f, 0.20f}, {0.79f, 0.26f}, 0.045f, kAmber);
}

void Damage(IconCanvas& c) {
    c.Polygon({{0.5f, 0.08f}, {0.94f, 0.88f}, {0.06f, 0.88f}}, kRed);
    // The smaller triangle leaves the red one visible as a border.
    c.Polygon({{0.5f, 0.22f}, {0.82f, 0.81f}, {0.18f, 0.81f}}, kDark);
    c.Line({0.5f, 0.40f}, {0.5f, 0.62f}, 0.08f, kWhite);
    c.Circle({0.5f, 0.72f}, 0.045f, kWhite);
}

void Road(IconCanvas& c) {
    c.Polygon({{0.38f, 0.08f}, {0.62f, 0.08f}, {0.92f, 0.92f}, {0.08f, 0.92f}},
              vec4(0.35f, 0.38f, 0.44f, 1.0f));
    // The dashes grow longer and thicker towards the bottom, which gives the road its perspective.
    c.Line({0.5f, 0.14f}, {0.5f, 0.28f}, 0.04f, kAmber);
    c.Line({0.5f, 0.40f}, {0.5f, 0.56f}, 0.05f, kAmber);
    c.Line({0.5f, 0.68f}, {0.5f, 0.88f}, 0.06f, kAmber);
}

// The dial: an arc of 240 degrees (from lower left over the top to lower right), ticks every 10 % and
// the last fifth in red.
void SpeedDial(IconCanvas& c) {
    const vec2 centre{0.5f, 0.5f};
    c.Circle(centre, 0.49f, vec4(0.05f, 0.07f, 0.10f, 0.80f));
    c.Ring(centre, 0.47f, 0.015f, vec4(1.0f, 1.0f, 1.0f, 0.25f));
    // White covers the first four fifths: 150 + 0.8 * 240 = 342. The red arc ends at 390, which is
    // 30 degrees past a full turn.
    c.Arc(centre, 0.40f, 0.035f, 150.0f, 342.0f, kWhite);
    c.Arc(centre, 0.40f, 0.035f, 342.0f, 390.0f, kRed);
    constexpr float kPi = 3.14159265f;
    // 21 ticks, 12 degrees or 5 % apart. Even ones are longer and thicker and mark the 10 % steps;
    // tick 16 lies at 150 + 192 = 342 degrees, where the red begins, so a change to the arcs must
    // be matched here.
    for (int i = 0; i <= 20; ++i) {
        const float a = (150.0f + 12.0f * float(i)) * kPi / 180.0f;
        const vec2 dir{std::cos(a), std::sin(a)};
        const bool major = i % 2 == 0;
        const float inner = major ? 0.30f : 0.34f;
        c.Line(centre + dir * inner, centre + dir * 0.38f, major ? 0.022f : 0.012f, i >= 16 ? kRed : kWhite);
    }
}

void ButtonDisc(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.48f, vec4(0.06f, 0.08f, 0.11f, 0.88f));
    c.Ring({0.5f, 0.5f}, 0.45f, 0.035f, vec4(1.0f, 1.0f, 1.0f, 0.85f));
}

using Painter = void (*)(IconCanvas&);
// Built on the first call and shared afterwards. std::less<> lets find take a string_view without
// making a std::string. A name added here is also picked up by HudIconPaintings.
const std::map<std::string, Painter, std::less<>>& Painters() {
    static const std::map<std::string, Painter, std::less<>> painters = {
        {"UI-load", Crate},
        {"UI-trailer-unlinked", [](IconCanvas& c) { Trailer(c, kRed, true); }},
        {"UI-trailer-linked", [](IconCanvas& c) { Trailer(c, kGreen, false); }},
        {"UI-target", Target},
        {"UI-phone-active", Phone},
        {"UI-average-price", Coins},
        {"radio", Radio},
        {"siren", Siren},
        {"damage", Damage},
        {"road", Road},
        {"speed-dial", SpeedDial},
        {"button-disc", ButtonDisc},
    };
    return painters;
}

}  // namespace

bool HasHudIcon(std::string_view name) {
    return Painters().find(name) != Painters().end();
}

bool PaintHudIcon(std::string_view name, IconCanvas& canvas) {
    auto it = Painters().find(name);
    if (it == Painters().end()) return false;
    it->second(canvas);
    return true;
}

void PaintNeedle(IconCanvas& c, float degrees) {
    // Turns both the shadow and the needle around the canvas centre. The tip at y 0.11 is 0.39
    // from that pivot, and the base reaches 0.05 past it.
    c.SetRotation(degrees);
    c.Polygon({{0.485f, 0.56f}, {0.5f, 0.12f}, {0.515f, 0.56f}}, vec4(0.0f, 0.0f, 0.0f, 0.3f));
    c.Polygon({{0.478f, 0.55f}, {0.5f, 0.11f}, {0.522f, 0.55f}}, kRed);
    // Rotation stays in force on the canvas until it is replaced, so it is reset before the hub
    // and for whatever the caller paints next.
    c.SetRotation(0.0f);
    c.Circle({0.5f, 0.5f}, 0.06f, kWhite);
    c.Circle({0.5f, 0.5f}, 0.03f, kDark);
}

namespace {

// The dial gets twice the resolution, 384 pixels instead of 192.
int PixelsOf(std::string_view name) {
    return name == "speed-dial" ? kIconPixels * 2 : kIconPixels;
}

// The size is part of the key, as in "hud-icon/radio/192", so pictures of different sizes are kept
// apart.
std::string CacheKey(std::string_view name, int pixels) {
    return "hud-icon/" + std::string(name) + "/" + std::to_string(pixels);
}

ui::ShapeImage Paint(std::string_view name, int pixels) {
    IconCanvas canvas(pixels);
    // An unknown name yields an image without pixels, which HudIconSprite detects by its zero
    // width.
    if (!PaintHudIcon(name, canvas)) return ui::ShapeImage{};
    return ui::ShapeImage{pixels, pixels, canvas.rgba()};
}

}  // namespace

std::vector<ui::PaintedImageCache::Painting> HudIconPaintings() {
    std::vector<ui::PaintedImageCache::Painting> paintings;
    for (const auto& [name, painter] : Painters()) {
        const int pixels = PixelsOf(name);
        // The closure holds its own copy of the name and size, because it runs after this loop has
        // moved on.
        paintings.push_back({CacheKey(name, pixels), [name = name, pixels] { return Paint(name, pixels); }});
    }
    return paintings;
}

ui::Sprite HudIconSprite(std::string_view name) {
    // An empty name is a valid request for no icon, so it returns before the lookup and the
    // warning.
    if (name.empty()) return {0, {0, 0}, {1, 1}, {0, 0}};
    TextureRegistry* registry = TextureRegistry::Instance();
    // Kept by the registry that made the texture: a later registry never gets this one's ids.
    const std::string key = "hud-icon/" + std::string(name);
    if (registry != nullptr)
        if (const ui::Sprite* known = registry->issued().Find<ui::Sprite>(key)) return *known;
    const int pixels = PixelsOf(name);
    // Read from the picture cache when an earlier launch of this build painted it.
    const ui::ShapeImage image =
        ui::PaintedImageCache::Get(CacheKey(name, pixels), [&] { return Paint(name, pixels); });
    if (image.width == 0) {
        log::Warn("HUD icon '{}' does not exist; the notice shows without an icon", name);
        const ui::Sprite none{0, {0, 0}, {1, 1}, {0, 0}};
        // The empty sprite is remembered too, so asking again for the same unknown name ends at
        // the lookup above and does not log once more.
        if (registry != nullptr) registry->issued().Put(key, none);
        return none;
    }
    ui::Sprite sprite;
    sprite.size = glm::vec2(float(pixels));
    // Without a registry nothing is uploaded or remembered; the sprite only carries its size, and
    // a later call starts over.
    if (registry != nullptr) sprite.texture = registry->Create(pixels, pixels, image.rgba.data(), true);
    if (registry != nullptr) registry->issued().Put(key, sprite);
    return sprite;
}

}  // namespace hv::hud
