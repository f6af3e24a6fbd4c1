#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/painted_image_cache.h"
#include "engine/ui/ui_sprite.h"
#include "hud/icons/icon_canvas.h"

namespace hv::hud {

// The HUD's icons, drawn in code and uploaded on first use: the notice icons by the names the game
// sends ("UI-load", "UI-trailer-unlinked", "UI-trailer-linked", "UI-target", "UI-phone-active",
// "UI-average-price") and the HUD's own ("radio", "siren", "damage", "speed-dial", "road").
// Icons are painted at kIconPixels so they stay crisp on a 4K screen.
inline constexpr int kIconPixels = 192;

bool HasHudIcon(std::string_view name);
// Paints the icon; false for an unknown name (the canvas is left empty).
bool PaintHudIcon(std::string_view name, IconCanvas& canvas);
// The uploaded sprite; an unknown or empty name gives an empty sprite (texture 0, size 0).
ui::Sprite HudIconSprite(std::string_view name);
// Every HUD icon as the picture cache keys it, for painting ahead of the HUD.
std::vector<ui::PaintedImageCache::Painting> HudIconPaintings();

// The speedometer needle, pointing up at 0 degrees and turned clockwise by `degrees`.
void PaintNeedle(IconCanvas& canvas, float degrees);

}  // namespace hv::hud
