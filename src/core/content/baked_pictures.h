#pragma once

#include <filesystem>

namespace hv::content {

// The interface and HUD icons, the menu backdrop and the world's textures are painted in code; the
// build paints them once and bakes them beside the content ("painted-images-baked.bin"), in the picture
// cache's own format and keyed by the game binary's build id, so a first launch reads them instead of
// painting them.
std::filesystem::path BakedPicturesPath(const std::filesystem::path& contentDir);

// Gives a data folder without a picture cache (a first launch), or with one older than the bake (an
// earlier build's, after an update), the baked one, so the cache opens on it and later writes go to the
// data folder, never beside the content. True when it was copied; a failure is logged and only means
// the pictures are painted.
bool SeedPictureCache(const std::filesystem::path& cacheFile, const std::filesystem::path& baked);

}  // namespace hv::content
