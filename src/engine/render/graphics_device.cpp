/*
 * Matches a driver's renderer name against known CPU rasterisers by lower-cased substring, so
 * "llvmpipe (LLVM)" counts as software.
 */
#include "engine/render/graphics_device.h"

#include <algorithm>
#include <cctype>

namespace hv {

bool GraphicsDevice::IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace hv
