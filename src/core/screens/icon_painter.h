#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/painted_image_cache.h"
#include "engine/ui/ui_sprite.h"

namespace hv::core {

// The interface's icons, drawn in code as white anti-aliased shapes (tinted by the widget colour) and
// uploaded once through the texture registry. Names are what content files use ("play", "truck", ...).
std::span<const std::string_view> IconNames();
bool HasIcon(std::string_view name);
// Rasterises without uploading (tests, tools). Unknown names give an empty image.
ui::ShapeImage PaintIcon(std::string_view name, int pixels);
// The uploaded icon, cached per name; unknown names give the plain white sprite.
ui::Sprite IconSprite(std::string_view name);
// Forgets cached uploads (the texture registry changed).
void ResetIconCache();
// Every icon as the picture cache keys it, for painting ahead of the screens that show them.
std::vector<ui::PaintedImageCache::Painting> IconPaintings();

}  // namespace hv::core
