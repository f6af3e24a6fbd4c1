#include "app/paint_ahead.h"

#include <utility>
#include <vector>

#include "app/world/world_textures.h"
#include "core/screens/icon_painter.h"
#include "core/screens/interface_theme.h"
#include "engine/ui/painted_image_cache.h"
#include "hud/icons/hud_icons.h"

namespace hv::app {

std::vector<ui::PaintedImageCache::Painting> PicturesToPaintAhead() {
    // The backdrop first: it is the largest single picture, and the menu shows it on the first frame.
    std::vector<ui::PaintedImageCache::Painting> paintings{core::SceneBackdropPainting()};
    for (auto& painting : core::IconPaintings()) paintings.push_back(std::move(painting));
    for (auto& painting : hud::HudIconPaintings()) paintings.push_back(std::move(painting));
    for (auto& painting : world_textures::Paintings()) paintings.push_back(std::move(painting));
    return paintings;
}

void PaintPicturesAhead() {
    ui::PaintedImageCache::PaintAhead(PicturesToPaintAhead());
}

}  // namespace hv::app
