#pragma once

#include <cstdint>
#include <memory>

namespace hv {

// A picture a camera renders into instead of the screen (the minimap's map window). It is a texture of
// the TextureRegistry, so the UI draws it like any other texture: UiDrawCommand::texture = textureId(),
// or a world material's texture. Row 0 of the texture is the top of the camera's picture, like images.
// Without a registry (unit tests) the id is 0 and nothing is drawn.
class RenderTexture {
public:
    RenderTexture(int width, int height, bool smooth = true);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t textureId() const { return textureId_; }
    // Changes the size; the contents are lost until the camera draws again.
    void Resize(int width, int height);

private:
    int width_, height_;
    std::uint32_t textureId_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace hv
