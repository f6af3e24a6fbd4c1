#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/font_library.h"
#include "engine/ui/markup.h"

namespace hv::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    int pixelSize = 24;
    float maxWidth = 0.0f;  // pixels; 0 or less: no wrapping
    HAlign align = HAlign::Left;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct LaidGlyph {
    glm::vec2 min{0.0f}, max{0.0f};  // pixels from the text block's top-left
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec4 color{1.0f};
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 size{0.0f};  // the block's width and height in pixels
    int lineCount = 0;
    std::uint32_t atlasGeneration = 0;
};

// Superscript text is set at this fraction of the size and raised by the given fraction of the ascender.
inline constexpr float kSuperscriptScale = 0.65f;
inline constexpr float kSuperscriptRise = 0.45f;

// Lays the spans out in lines: wraps at spaces (or inside a word longer than a line) when maxWidth is
// set, breaks at newlines, and aligns each line.
TextLayout LayoutText(const std::vector<MarkupSpan>& spans, const TextLayoutOptions& options,
                      FontLibrary& fonts);

// UTF-8 to code points; invalid bytes become U+FFFD instead of ending the text.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace hv::ui
