/*
 * Holds the shared look of the screens: a table of colours per widget style and three sprites made
 * on first use. The backdrop is computed pixel by pixel on the processor, kept by the picture
 * cache and uploaded as a texture. Each sprite lives in a function's static optional, where empty
 * means not made yet; ResetThemeSprites empties all three, and the next request makes them again.
 */
#include "core/screens/interface_theme.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/texture_registry.h"
#include "engine/ui/painted_image_cache.h"

namespace hv::core {
namespace {

std::optional<ui::Sprite>& Rounded() {
    static std::optional<ui::Sprite> sprite;
    return sprite;
}
std::optional<ui::Sprite>& Round() {
    static std::optional<ui::Sprite> sprite;
    return sprite;
}
std::optional<ui::Sprite>& Scene() {
    static std::optional<ui::Sprite> sprite;
    return sprite;
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}

constexpr int kSceneWidth = 640, kSceneHeight = 360;

// Works in fractions of the picture, with u to the right and v downwards. Each sample is sky,
// hills or ground, decided from the top down.
ui::ShapeImage PaintSceneImage() {
    constexpr int w = kSceneWidth, h = kSceneHeight;
    ui::ShapeImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    std::vector<std::uint8_t>& rgba = image.rgba;
    const glm::vec3 skyTop{0.10f, 0.16f, 0.32f}, skyLow{0.93f, 0.55f, 0.30f}, hills{0.16f, 0.17f, 0.25f},
        ground{0.12f, 0.13f, 0.16f}, road{0.22f, 0.22f, 0.25f}, line{0.95f, 0.78f, 0.3f};
    const float horizon = 0.62f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec3 sum{0.0f};
            // Four samples a pixel, at a quarter and three quarters both ways, smooth the edges of
            // hills, road and lines.
            for (int sample = 0; sample < 4; ++sample) {
                const int sampleRow = sample / 2;  // two rows of two samples
                const float u = (x + 0.25f + 0.5f * (sample % 2)) / w, v = (y + 0.25f + 0.5f * sampleRow) / h;
                glm::vec3 c;
                // The ridge swings around v 0.55, by at most 0.08 either way; the two sine waves
                // keep it from looking regular.
                const float hill =
                    horizon - 0.07f - 0.05f * std::sin(u * 9.0f) - 0.03f * std::sin(u * 23.0f + 1.0f);
                if (v < hill) {
                    c = Mix(skyTop, skyLow, std::pow(v / horizon, 1.6f));
                    // The factor 1.78 is the picture's width over its height, without which the
                    // sun would be stretched sideways.
                    const float sun = glm::length(glm::vec2((u - 0.72f) * 1.78f, v - 0.5f));
                    c = Mix(c, {1.0f, 0.85f, 0.55f}, 1.0f - glm::smoothstep(0.05f, 0.07f, sun));
                } else if (v < horizon) {
                    c = hills;
                } else {
                    // A road running to the horizon in perspective.
                    const float depth = (v - horizon) / (1.0f - horizon);
                    // From 0.03 at the horizon to 0.48 at the bottom edge, where the road nearly
                    // fills the width.
                    const float halfWidth = 0.03f + depth * 0.45f;
                    const float dx = std::abs(u - 0.5f);
                    c = dx < halfWidth ? road : Mix(ground, hills, 0.3f * (1.0f - depth));
                    // Distance along a road goes as one over its depth on screen, so the dashes
                    // shrink towards the horizon. The 0.05 keeps the value finite: 20 at the
                    // horizon, about 0.95 at the bottom.
                    const float dash = std::fmod(1.0f / (depth + 0.05f), 1.0f);
                    if (dx < 0.004f + depth * 0.01f && dash < 0.5f) c = line;
                    if (std::abs(dx - halfWidth * 0.96f) < 0.002f + depth * 0.006f) c = {0.8f, 0.8f, 0.8f};
                }
                // Every colour lies within 0 to 1 and each sample counts a quarter, so the sum
                // fits a byte once scaled by 255.
                sum += c * 0.25f;
            }
            const glm::vec3 c = sum;
            const std::size_t i = (std::size_t(y) * w + x) * 4;
            rgba[i] = std::uint8_t(c.x * 255.0f);
            rgba[i + 1] = std::uint8_t(c.y * 255.0f);
            rgba[i + 2] = std::uint8_t(c.z * 255.0f);
            rgba[i + 3] = 255;
        }
    }
    return image;
}

// The backdrop is read from the picture cache when an earlier launch of this build painted it.
constexpr const char* kBackdropKey = "menu-backdrop";

// The texture registry should exist by the first call, because SceneBackdropSprite keeps whatever
// this returns until the next reset.
ui::Sprite PaintScene() {
    const ui::ShapeImage image = ui::PaintedImageCache::Get(kBackdropKey, PaintSceneImage);
    ui::Sprite sprite;
    sprite.size = {float(image.width), float(image.height)};
    if (TextureRegistry* registry = TextureRegistry::Instance())
        sprite.texture = registry->Create(image.width, image.height, image.rgba.data(), true);
    return sprite;
}

}  // namespace

StyleLook LookOf(WidgetStyle style) {
    switch (style) {
        case WidgetStyle::Card:
            return {{0.06f, 0.09f, 0.15f, 0.94f}, {1, 1, 1, 1}, 22.0f, true};
        case WidgetStyle::Bar:
            return {{0.04f, 0.06f, 0.11f, 0.78f}, {1, 1, 1, 1}, 16.0f, false};
        case WidgetStyle::Dim:
            return {{0.0f, 0.0f, 0.0f, 0.62f}, {1, 1, 1, 1}, 0.0f, false};
        case WidgetStyle::Primary:
            return {{0.98f, 0.66f, 0.14f, 1.0f}, {0.12f, 0.08f, 0.02f, 1.0f}, 18.0f, true};
        case WidgetStyle::Secondary:
            return {{0.19f, 0.27f, 0.42f, 1.0f}, {1, 1, 1, 1}, 18.0f, true};
        case WidgetStyle::Danger:
            return {{0.84f, 0.26f, 0.24f, 1.0f}, {1, 1, 1, 1}, 18.0f, true};
        case WidgetStyle::Round:
            return {{0.08f, 0.12f, 0.21f, 0.86f}, {1, 1, 1, 1}, 0.0f, true};
        case WidgetStyle::Tile:
            return {{0.13f, 0.19f, 0.31f, 1.0f}, {1, 1, 1, 1}, 20.0f, true};
        case WidgetStyle::Plain:
            return {{1, 1, 1, 0}, {1, 1, 1, 1}, 0.0f, false};
    }
    // Reached only by a value outside the cases above.
    return {{1, 1, 1, 1}, {1, 1, 1, 1}, 0.0f, false};
}

// The reference points into the static optional, so don't hold it across ResetThemeSprites.
const ui::Sprite& RoundedSprite() {
    if (!Rounded()) Rounded() = ui::MakeShapeSprite(ui::Shape::RoundedRect, 96, 96, 24.0f);
    return *Rounded();
}

const ui::Sprite& CircleSprite() {
    if (!Round()) Round() = ui::MakeShapeSprite(ui::Shape::Circle, 128, 128);
    return *Round();
}

const ui::Sprite& SceneBackdropSprite() {
    if (!Scene()) Scene() = PaintScene();
    return *Scene();
}

void ResetThemeSprites() {
    Rounded().reset();
    Round().reset();
    Scene().reset();
}

// Must use the same key and painter as PaintScene, so that a picture painted ahead is the one it
// reads.
ui::PaintedImageCache::Painting SceneBackdropPainting() {
    return {kBackdropKey, PaintSceneImage};
}

}  // namespace hv::core
