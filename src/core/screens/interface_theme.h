#pragma once

#include <glm/glm.hpp>

#include "core/screens/screen_definition.h"
#include "engine/ui/painted_image_cache.h"
#include "engine/ui/ui_sprite.h"

namespace hv::core {

// Colours and shapes every screen shares, so the menus read as one game.
struct StyleLook {
    glm::vec4 fill;
    glm::vec4 text;  // caption and icon colour
    float radius;    // reference pixels
    bool shadow;
};

StyleLook LookOf(WidgetStyle style);
// 9-sliced rounded rectangle sprite (cached) and the plain circle of round buttons.
const ui::Sprite& RoundedSprite();
const ui::Sprite& CircleSprite();
// A painted dusk sky over a road, for menus shown without the game world behind them.
const ui::Sprite& SceneBackdropSprite();
void ResetThemeSprites();
// The backdrop as the picture cache keys it, for painting ahead of the menu.
ui::PaintedImageCache::Painting SceneBackdropPainting();

inline constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};

}  // namespace hv::core
