/*
 * Reads a PNG into memory and creates a texture from its pixels; the registry is checked first, so
 * without one the file is not read.
 */
#include "engine/render/texture_loader.h"

#include "engine/render/image.h"
#include "engine/render/texture_registry.h"

namespace hv {

std::uint32_t LoadTexture(const std::filesystem::path& pngFile, bool smooth) {
    auto* registry = TextureRegistry::Instance();
    if (registry == nullptr) return 0;
    auto image = LoadPng(pngFile);
    if (!image) return 0;
    return registry->Create(image->width, image->height, image->rgba.data(), smooth);
}

}  // namespace hv
