/*
 * Reserves a registry texture for a camera's picture and keeps its size and id together: the
 * constructor creates it, Resize gives it a new size with zeroed pixels and the destructor hands
 * it back. The registry is looked up afresh for each step, which is skipped when there is none.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/render/texture_registry.h"

namespace hv {
namespace {
std::vector<std::uint8_t> Blank(int w, int h) {
    // The cast comes first so the whole product is computed as size_t; a 2 x 2 picture takes 16
    // bytes.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0);
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool smooth)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (auto* registry = TextureRegistry::Instance()) {
        const auto pixels = Blank(width_, height_);
        textureId_ = registry->Create(width_, height_, pixels.data(), smooth);
    }
}

RenderTexture::~RenderTexture() {
    if (textureId_ != 0)
        if (auto* registry = TextureRegistry::Instance()) registry->Destroy(textureId_);
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (textureId_ != 0)
        if (auto* registry = TextureRegistry::Instance()) {
            const auto pixels = Blank(width_, height_);
            registry->Update(textureId_, width_, height_, pixels.data());
        }
}

}  // namespace hv
