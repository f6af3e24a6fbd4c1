#pragma once

#include <unordered_map>

#include "engine/render/texture_registry.h"

namespace hv {

// The texture registry of a run without a GPU: it hands out ids and remembers sizes so the UI lays out
// exactly as it would on screen, but keeps no pixels.
class HeadlessTextureRegistry : public TextureRegistry {
public:
    std::uint32_t Create(int width, int height, const std::uint8_t* rgba, bool smooth = true) override;
    void Update(std::uint32_t id, int width, int height, const std::uint8_t* rgba) override;
    void Destroy(std::uint32_t id) override;
    Size SizeOf(std::uint32_t id) const override;
    std::size_t LiveCount() const { return sizes_.size(); }

private:
    std::unordered_map<std::uint32_t, Size> sizes_;
    std::uint32_t nextId_ = 1;
};

}  // namespace hv
