#pragma once

#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/texture_registry.h"

namespace hv::gl {

// Textures as GL objects. Id 0 is a 1×1 white texel (what UiDrawCommand::texture = 0 means). Row 0 of the
// uploaded pixels lands at texture coordinate v = 0, so UV (0, 0) is the image's top-left everywhere.
class GlTextureRegistry : public TextureRegistry {
public:
    GlTextureRegistry();
    ~GlTextureRegistry() override;

    std::uint32_t Create(int width, int height, const std::uint8_t* rgba, bool smooth = true) override;
    void Update(std::uint32_t id, int width, int height, const std::uint8_t* rgba) override;
    void Destroy(std::uint32_t id) override;
    Size SizeOf(std::uint32_t id) const override;

    // The GL texture for an id; the white texel for 0 or an unknown id.
    GLuint Handle(std::uint32_t id) const;
    GLuint WhiteTexture() const { return white_; }
    // A texture a camera renders into: mipmaps are dropped (they would go stale).
    void MarkRenderTarget(std::uint32_t id);
    std::size_t LiveCount() const { return textures_.size(); }
    // Whether mipmapped textures blend their two nearest levels (trilinear) or read the nearest one
    // only, half the texel reads per pixel for a software rasteriser; textures made later follow it.
    void SetBlendMipLevels(bool blend);

private:
    struct Entry {
        GLuint handle = 0;
        int width = 0, height = 0;
        bool smooth = true;
        bool mipmapped = false;
    };
    void Upload(Entry& e, int width, int height, const std::uint8_t* rgba);
    GLint MinFilter(const Entry& e) const;

    std::unordered_map<std::uint32_t, Entry> textures_;
    std::uint32_t nextId_ = 1;
    GLuint white_ = 0;
    bool blendMipLevels_ = true;
};

}  // namespace hv::gl
