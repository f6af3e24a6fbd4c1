#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace hv::ui {

enum class FontWeight { Regular = 0, Bold = 1 };

struct GlyphInfo {
    glm::ivec2 atlasPos{0};   // top-left pixel in the atlas
    glm::ivec2 size{0};       // bitmap size in pixels
    glm::vec2 bearing{0.0f};  // from the pen on the baseline to the bitmap's top-left (y down)
    float advance = 0.0f;
};

struct FontMetrics {
    float ascender = 0.0f;    // baseline to the top of a line, pixels
    float lineHeight = 0.0f;  // baseline to baseline
};

// FreeType faces of the interface font (DejaVu Sans, regular and bold) and one RGBA glyph atlas shared
// by every size: white texels whose alpha is the glyph's coverage, so vertex colours tint the text.
// Glyphs are rendered on first use. The atlas texture is (re)uploaded through the texture registry by
// SyncTexture; without a registry (tests, pure simulation) layout still works and nothing is uploaded.
class FontLibrary {
public:
    static FontLibrary& Shared();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Loads the font files; false (with a logged error) when no usable regular face was found, in which
    // case every glyph measures zero and labels draw nothing.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold);
    bool EnsureLoaded();
    bool loaded() const { return faces_[0] != nullptr; }

    FontMetrics Metrics(FontWeight weight, int pixelSize);
    const GlyphInfo& Glyph(FontWeight weight, int pixelSize, char32_t codepoint);
    float Kerning(FontWeight weight, int pixelSize, char32_t left, char32_t right);

    glm::ivec2 atlasSize() const { return atlasSize_; }
    const std::vector<std::uint8_t>& atlasPixels() const { return atlas_; }
    // Bumped whenever the atlas grows: texture coordinates computed before are stale then.
    std::uint32_t atlasGeneration() const { return generation_; }
    std::uint32_t SyncTexture();
    std::uint32_t texture() const { return texture_; }

private:
    struct Face;
    Face* FaceFor(FontWeight weight, int pixelSize);
    bool Pack(glm::ivec2 size, glm::ivec2& at);
    void Grow();

    void* library_ = nullptr;  // FT_Library
    std::unique_ptr<Face> faces_[2];
    bool loadTried_ = false;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    std::vector<std::uint8_t> atlas_;
    glm::ivec2 atlasSize_{512, 512};
    glm::ivec2 shelf_{1, 1};  // pen of the current shelf
    int shelfHeight_ = 0;
    std::uint32_t generation_ = 0;
    bool dirty_ = true;
    bool sizeChanged_ = false;
    std::uint32_t texture_ = 0;
    void* textureOwner_ = nullptr;  // the registry the texture lives in
};

}  // namespace hv::ui
