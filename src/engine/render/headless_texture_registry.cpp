/*
 * Tracks a size per texture id and ignores pixels; updating or destroying an unknown id does
 * nothing, and its size reads as a default Size.
 */
#include "engine/render/headless_texture_registry.h"

namespace hv {

std::uint32_t HeadlessTextureRegistry::Create(int width, int height, const std::uint8_t*, bool) {
    // Counting from 1 keeps 0 free for "no texture"; destroyed ids are not reused.
    const std::uint32_t id = nextId_++;
    sizes_[id] = {width, height};
    return id;
}

void HeadlessTextureRegistry::Update(std::uint32_t id, int width, int height, const std::uint8_t*) {
    if (auto it = sizes_.find(id); it != sizes_.end()) it->second = {width, height};
}

void HeadlessTextureRegistry::Destroy(std::uint32_t id) {
    sizes_.erase(id);
}

TextureRegistry::Size HeadlessTextureRegistry::SizeOf(std::uint32_t id) const {
    auto it = sizes_.find(id);
    return it == sizes_.end() ? Size{} : it->second;
}

}  // namespace hv
