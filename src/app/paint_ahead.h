#pragma once

#include <vector>

#include "engine/ui/painted_image_cache.h"

namespace hv::app {

// Every picture a launch paints ahead, the menu backdrop first (also what the build bakes beside the
// content, so a first launch reads them).
std::vector<ui::PaintedImageCache::Painting> PicturesToPaintAhead();

// Starts painting the interface and HUD icons, the menu backdrop and the world's textures that the
// picture cache lacks (a first launch, a new build) on worker threads, so the launch reads its content
// meanwhile instead of painting them one after another while it builds the scene. Call after
// PaintedImageCache::Open.
void PaintPicturesAhead();

}  // namespace hv::app
