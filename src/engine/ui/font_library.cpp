/*
 * Turns font files into measurements and glyph pixels for text layout and drawing. A glyph request
 * goes through a cache, then to a face that is loaded on first need and set to the wanted pixel
 * size, then into an atlas packed in shelves that grows downward up to a limit. New pixels just
 * mark the atlas dirty; SyncTexture later hands the whole atlas to the current registry. Caches,
 * face sizes and the packing position are shared without a lock, so calls must not overlap across
 * threads.
 */
#include "engine/ui/font_library.h"

#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/texture_registry.h"

namespace hv::ui {
namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in

// Weight fills the top byte, the low 16 bits of the size sit above the code point, and the code
// point takes the low 32 bits, so the fields cannot overlap. Bold 'A' at 16 pixels gives
// 0x0100001000000041.
std::uint64_t GlyphKey(FontWeight weight, int pixelSize, char32_t cp) {
    return (std::uint64_t(weight) << 56) | (std::uint64_t(pixelSize & 0xFFFF) << 32) | cp;
}

// The first directory that holds the file wins, so the environment variable overrides the content
// folder and that overrides the system folder. When none has it, the system path is returned
// anyway and the open in Load fails with that name in the log.
std::filesystem::path FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("HAULVANE_FONT_DIR")) dirs.emplace_back(env);
    if (!Application::contentPath.empty()) dirs.push_back(Application::contentPath / "fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (const auto& dir : dirs) {
        // With an error code, a directory that cannot be examined counts as "not here" and the
        // search goes on instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(dir / file, ec)) return dir / file;
    }
    return dirs.back() / file;
}

}  // namespace

struct FontLibrary::Face {
    FT_Face face = nullptr;
    // Pixel size the FreeType face is set to now; 0 until the first request.
    int currentSize = 0;
    std::unordered_map<int, FontMetrics> metrics;
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    atlas_.assign(std::size_t(atlasSize_.x) * atlasSize_.y * 4, 0);
    // Empty texels are transparent white, not black, so filtering at a glyph's edge blends alpha
    // alone and leaves no dark fringe.
    for (std::size_t i = 0; i < atlas_.size(); i += 4) atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) log::Error("FreeType failed to start; interface text is not drawn");
    library_ = lib;
}

FontLibrary::~FontLibrary() {
    // Faces go before the library: FT_Done_FreeType releases the faces still belonging to it, and
    // the Face destructors would then release them again.
    faces_[0].reset();
    faces_[1].reset();
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
    // A texture id has meaning just in the registry that issued it, so it is destroyed only while
    // that registry is the current one.
    if (texture_ != 0 && TextureRegistry::Instance() == textureOwner_)
        TextureRegistry::Instance()->Destroy(texture_);
}

bool FontLibrary::Load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    // Set before anything can fail, so EnsureLoaded tries the default fonts once instead of
    // searching and logging again at each glyph. An explicit Load also keeps the defaults from
    // being tried.
    loadTried_ = true;
    if (library_ == nullptr) return false;
    auto open = [&](const std::filesystem::path& file) -> std::unique_ptr<Face> {
        auto face = std::make_unique<Face>();
        if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face->face) != 0) {
            face->face = nullptr;
            log::Error("Font {} cannot be read", file.string());
            return nullptr;
        }
        return face;
    };
    faces_[0] = open(regular);
    faces_[1] = open(bold);
    if (!faces_[1] && faces_[0]) log::Warn("Bold font missing; bold text uses the regular face");
    // The cached glyphs came from the previous faces. Their atlas space is not reclaimed, and
    // references handed out by Glyph end here.
    glyphs_.clear();
    return faces_[0] != nullptr;
}

bool FontLibrary::EnsureLoaded() {
    if (!loadTried_) Load(FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf"));
    return loaded();
}

// One FreeType face serves all sizes of a weight, so its size is switched here on demand. Callers
// fetch the face right before using it, since another request may have left it at a different
// size.
FontLibrary::Face* FontLibrary::FaceFor(FontWeight weight, int pixelSize) {
    if (!EnsureLoaded()) return nullptr;
    Face* face = faces_[int(weight)] ? faces_[int(weight)].get() : faces_[0].get();
    if (face->currentSize != pixelSize) {
        FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixelSize));
        face->currentSize = pixelSize;
    }
    return face;
}

FontMetrics FontLibrary::Metrics(FontWeight weight, int pixelSize) {
    if (pixelSize <= 0) return {};
    Face* face = FaceFor(weight, pixelSize);
    if (face == nullptr) return {};
    auto it = face->metrics.find(pixelSize);
    if (it != face->metrics.end()) return it->second;
    const FT_Size_Metrics& m = face->face->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 960 is 15 pixels. They are kept per size
    // because the face holds metrics just for the size set now.
    FontMetrics metrics{float(m.ascender) / 64.0f, float(m.height) / 64.0f};
    face->metrics[pixelSize] = metrics;
    return metrics;
}

// The reference points into the map: later insertions leave it valid, Load does not. Glyphs that
// fail to render or to fit are cached too, so they are not tried again; one that does not fit
// keeps its advance, and the text keeps its spacing.
const GlyphInfo& FontLibrary::Glyph(FontWeight weight, int pixelSize, char32_t codepoint) {
    static const GlyphInfo kEmpty;
    if (pixelSize <= 0) return kEmpty;
    const std::uint64_t key = GlyphKey(weight, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Face* face = FaceFor(weight, pixelSize);
    if (face == nullptr) return kEmpty;
    GlyphInfo info;
    FT_UInt index = FT_Get_Char_Index(face->face, codepoint);
    if (index == 0) index = FT_Get_Char_Index(face->face, U'?');  // unknown characters still take space
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        info.advance = float(slot->advance.x) / 64.0f;
        // FreeType counts bitmap_top upwards from the baseline, while layout has y pointing down:
        // a top of 12 becomes -12.
        info.bearing = {float(slot->bitmap_left), -float(slot->bitmap_top)};
        info.size = {int(bitmap.width), int(bitmap.rows)};
        if (info.size.x > 0 && info.size.y > 0 && Pack(info.size, info.atlasPos)) {
            for (int y = 0; y < info.size.y; ++y)
                for (int x = 0; x < info.size.x; ++x) {
                    const std::size_t at =
                        (std::size_t(info.atlasPos.y + y) * atlasSize_.x + info.atlasPos.x + x) * 4;
                    // Alpha alone is written, the colour stays white. Rows are stepped by pitch
                    // because it may differ from the bitmap width.
                    atlas_[at + 3] = bitmap.buffer[y * bitmap.pitch + x];
                }
            dirty_ = true;
        } else {
            info.size = {0, 0};
        }
    }
    return glyphs_[key] = info;
}

float FontLibrary::Kerning(FontWeight weight, int pixelSize, char32_t left, char32_t right) {
    Face* face = FaceFor(weight, pixelSize);
    if (face == nullptr || !FT_HAS_KERNING(face->face)) return 0.0f;
    FT_Vector delta{};
    FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                   FT_KERNING_DEFAULT, &delta);
    return float(delta.x) / 64.0f;
}

// Fills shelves from left to right and opens the next one below the tallest glyph of the current
// one. From {1, 1}, a 10x14 glyph moves the pen to x = 12; a glyph that no longer fits the width
// starts at y = 1 + 14 + 1 = 16. When the height runs out the atlas grows and the test repeats.
bool FontLibrary::Pack(glm::ivec2 size, glm::ivec2& at) {
    for (;;) {
        if (shelf_.x + size.x + kPadding > atlasSize_.x) {
            shelf_ = {1, shelf_.y + shelfHeight_ + kPadding};
            shelfHeight_ = 0;
        }
        if (shelf_.y + size.y + kPadding <= atlasSize_.y && size.x + 2 * kPadding <= atlasSize_.x) {
            at = shelf_;
            shelf_.x += size.x + kPadding;
            shelfHeight_ = std::max(shelfHeight_, size.y);
            return true;
        }
        if (atlasSize_.y >= kMaxAtlasSide) {
            log::Error("Glyph atlas is full; further characters are not drawn");
            return false;
        }
        Grow();
    }
}

void FontLibrary::Grow() {
    // Doubles the height only: existing pixels keep their place, only texture coordinates change.
    const glm::ivec2 newSize{atlasSize_.x, atlasSize_.y * 2};
    // Rows lie one after another, so with the width unchanged the new rows are simply appended and
    // the loop below whitens just those.
    atlas_.resize(std::size_t(newSize.x) * newSize.y * 4, 0);
    for (std::size_t i = std::size_t(atlasSize_.x) * atlasSize_.y * 4; i < atlas_.size(); i += 4)
        atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
    atlasSize_ = newSize;
    ++generation_;
    sizeChanged_ = true;
    dirty_ = true;
}

std::uint32_t FontLibrary::SyncTexture() {
    TextureRegistry* registry = TextureRegistry::Instance();
    if (registry == nullptr) return 0;
    // An id from another registry is useless here, so it is forgotten and the dirty flag forces a
    // full upload into a new texture.
    if (registry != textureOwner_) {
        texture_ = 0;
        textureOwner_ = registry;
        dirty_ = true;
    }
    if (!dirty_) return texture_;
    if (texture_ == 0) {
        texture_ = registry->Create(atlasSize_.x, atlasSize_.y, atlas_.data(), true);
    } else {
        registry->Update(texture_, atlasSize_.x, atlasSize_.y, atlas_.data());
    }
    dirty_ = false;
    sizeChanged_ = false;
    return texture_;
}

}  // namespace hv::ui
