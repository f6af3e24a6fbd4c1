#pragma once

#include <cstdint>

#include "engine/core/issued_cache.h"
#include "engine/core/static_instance.h"

namespace hv {

// Where CPU-side images become textures the renderer can draw (fonts, icons, house-ad images).
// The GL backend uploads them; the headless registry only remembers their sizes.
class TextureRegistry : public StaticInstance<TextureRegistry> {
public:
    struct Size {
        int width = 0, height = 0;
    };
    virtual ~TextureRegistry() = default;
    // rgba: width*height*4 bytes, rows top to bottom. Returns a non-zero id.
    virtual std::uint32_t Create(int width, int height, const std::uint8_t* rgba, bool smooth = true) = 0;
    virtual void Update(std::uint32_t id, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void Destroy(std::uint32_t id) = 0;
    virtual Size SizeOf(std::uint32_t id) const = 0;

    // Pictures made once from this registry's textures (HUD icons), dropped with it.
    IssuedCache& issued() { return issued_; }

private:
    IssuedCache issued_;
};

}  // namespace hv
