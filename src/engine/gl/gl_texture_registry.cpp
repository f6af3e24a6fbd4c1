/*
 * Keeps a table from small integer ids to GL textures, so that other code never has to hold a GL
 * name. Create and Update both go through Upload, which allocates the storage and sets filters and
 * wrapping; the smooth and mipmapped flags kept with each entry decide the filters. A lookup that
 * fails ends in the one white texel made by the constructor, so drawing with an unknown id still
 * samples a valid texture. A GL context must be current for the whole life of the object,
 * destructor included.
 */
#include "engine/gl/gl_texture_registry.h"

#include <vector>

namespace hv::gl {

GlTextureRegistry::GlTextureRegistry() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureRegistry::~GlTextureRegistry() {
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.handle);
    glDeleteTextures(1, &white_);
}

// A mipmap filter on a texture without a full mip chain leaves it incomplete in GL, so mipmapped
// has to be true before either of those filters is chosen.
GLint GlTextureRegistry::MinFilter(const Entry& e) const {
    if (!e.smooth) return GL_NEAREST;
    if (!e.mipmapped) return GL_LINEAR;
    return blendMipLevels_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

void GlTextureRegistry::SetBlendMipLevels(bool blend) {
    if (blend == blendMipLevels_) return;
    blendMipLevels_ = blend;
    for (auto& [id, e] : textures_) {
        if (!e.mipmapped) continue;
        glBindTexture(GL_TEXTURE_2D, e.handle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(e));
    }
}

void GlTextureRegistry::Upload(Entry& e, int width, int height, const std::uint8_t* rgba) {
    e.width = width;
    e.height = height;
    glBindTexture(GL_TEXTURE_2D, e.handle);
    // GL's unpack alignment is shared state. With 8 left behind by other code, rows of an odd
    // width (3 pixels, 12 bytes) would be read as 16 bytes each.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Mipmaps for smooth power-of-two-ish images keep distant world textures calm; interface images are
    // drawn at their own size and use level 0 anyway.
    if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(e));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, e.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

std::uint32_t GlTextureRegistry::Create(int width, int height, const std::uint8_t* rgba, bool smooth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Entry e;
    e.smooth = smooth;
    e.mipmapped = smooth;
    glGenTextures(1, &e.handle);
    Upload(e, width, height, rgba);
    // Ids count up and are not handed out again after Destroy, so a stale id finds nothing instead
    // of somebody else's texture.
    const std::uint32_t id = nextId_++;
    textures_.emplace(id, e);
    return id;
}

void GlTextureRegistry::Update(std::uint32_t id, int width, int height, const std::uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    Entry& e = it->second;
    // Same size and real pixels: overwrite the existing storage. Null pixels take the Upload path,
    // because glTexImage2D accepts null as "allocate only" while glTexSubImage2D would read from
    // it.
    if (width == e.width && height == e.height && rgba != nullptr) {
        glBindTexture(GL_TEXTURE_2D, e.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    Upload(e, std::max(width, 1), std::max(height, 1), rgba);
}

void GlTextureRegistry::Destroy(std::uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.handle);
    textures_.erase(it);
}

TextureRegistry::Size GlTextureRegistry::SizeOf(std::uint32_t id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? Size{} : Size{it->second.width, it->second.height};
}

GLuint GlTextureRegistry::Handle(std::uint32_t id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? white_ : it->second.handle;
}

void GlTextureRegistry::MarkRenderTarget(std::uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !it->second.mipmapped) return;
    // Clearing the flag also stops Update and SetBlendMipLevels from bringing the mipmaps back.
    it->second.mipmapped = false;
    glBindTexture(GL_TEXTURE_2D, it->second.handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, it->second.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace hv::gl
