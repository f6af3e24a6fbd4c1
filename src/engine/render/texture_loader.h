#pragma once

#include <cstdint>
#include <filesystem>

namespace hv {

// Loads a PNG and creates a texture from it through TextureRegistry::Instance(). Returns 0 when the file
// cannot be read or there is no registry.
std::uint32_t LoadTexture(const std::filesystem::path& pngFile, bool smooth = true);

}  // namespace hv
