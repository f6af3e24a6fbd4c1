/*
 * Places styled text as textured rectangles, in pixels with y pointing down from the top of the
 * first line. The first stage decodes the spans and gives each character a pen position, wrapping
 * as it goes; the second measures the lines, aligns them and emits a rectangle for each visible
 * glyph. Font sizes, kerning and atlas positions come from the FontLibrary, which may render new
 * glyphs and grow its atlas meanwhile, so the result records the atlas generation it belongs to.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace hv::ui {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Number of continuation bytes announced by the lead byte, or -1 for a byte that cannot
        // start a sequence.
        const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        bool ok = extra > 0 && i + extra < text.size();
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
        // 0x0F: 2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = ok ? char32_t(c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Just one byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

struct Item {
    char32_t cp;
    // Points into the caller's spans, which outlive the layout call.
    const TextStyle* style;
    int size;
    float x = 0.0f;  // pen position on the line
    float advance = 0.0f;
};

}  // namespace

TextLayout LayoutText(const std::vector<MarkupSpan>& spans, const TextLayoutOptions& options,
                      FontLibrary& fonts) {
    TextLayout layout;
    layout.atlasGeneration = fonts.atlasGeneration();
    const int baseSize = std::max(1, options.pixelSize);
    const int supSize = std::max(1, int(std::lround(baseSize * kSuperscriptScale)));
    const FontMetrics metrics = fonts.Metrics(FontWeight::Regular, baseSize);
    const float lineHeight = metrics.lineHeight * options.lineSpacing;

    // Lines of items with pen positions, wrapped.
    std::vector<std::vector<Item>> lines(1);
    float pen = 0.0f;
    char32_t previous = 0;
    const TextStyle* previousStyle = nullptr;
    for (const auto& span : spans) {
        const FontWeight weight = span.style.bold ? FontWeight::Bold : FontWeight::Regular;
        const int size = span.style.superscript ? supSize : baseSize;
        for (char32_t cp : DecodeUtf8(span.text)) {
            if (cp == U'\n') {
                lines.emplace_back();
                pen = 0.0f;
                previous = 0;
                continue;
            }
            if (cp == U'\r') continue;
            // Kerning needs both characters from the same face and size, so it is skipped where
            // bold or superscript changes and at the start of a line. A change of colour alone
            // keeps it.
            if (previous != 0 && previousStyle != nullptr && previousStyle->bold == span.style.bold &&
                previousStyle->superscript == span.style.superscript)
                pen += fonts.Kerning(weight, size, previous, cp);
            const GlyphInfo& glyph = fonts.Glyph(weight, size, cp);
            Item item{cp, &span.style, size, pen, glyph.advance};
            auto& line = lines.back();
            // A space never starts a new line and may hang past the edge. With maxWidth 50 and
            // 10-pixel characters, "abc def" overflows at 'e' (50 + 10 > 50): 'd' moves to x = 0
            // on the next line and 'e' follows at 10. The check for an empty line lets a glyph
            // wider than the box stay where it is instead of wrapping forever.
            if (options.maxWidth > 0.0f && cp != U' ' && pen + glyph.advance > options.maxWidth &&
                !line.empty()) {
                // Move the word being written to a new line; a word alone on its line breaks where it is.
                auto space =
                    std::find_if(line.rbegin(), line.rend(), [](const Item& i) { return i.cp == U' '; });
                std::vector<Item> carried;
                if (space != line.rend()) {
                    // base() of a reverse iterator points one past its element, so this is the
                    // first character after the space. With no space in the line, carried stays
                    // empty and just the new glyph moves down.
                    auto firstOfWord = space.base();
                    carried.assign(firstOfWord, line.end());
                    line.erase(space.base() - 1, line.end());  // the space itself goes too
                }
                lines.emplace_back();
                float x = 0.0f;
                for (Item& c : carried) {
                    c.x = x;
                    x += c.advance;
                    lines.back().push_back(c);
                }
                pen = x;
                item.x = pen;
            }
            lines.back().push_back(item);
            pen += glyph.advance;
            previous = cp;
            previousStyle = &span.style;
        }
    }

    const float rise = metrics.ascender * kSuperscriptRise;
    std::vector<float> widths(lines.size(), 0.0f);
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (const Item& item : lines[l])
            if (item.cp != U' ')
                widths[l] = std::max(widths[l], item.x + item.advance);  // trailing spaces take no width
    for (float w : widths) layout.size.x = std::max(layout.size.x, w);
    // Unwrapped text aligns its lines against the widest one.
    const float box = options.maxWidth > 0.0f ? options.maxWidth : layout.size.x;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        auto& line = lines[l];
        float shift = 0.0f;
        if (options.align == HAlign::Center) shift = std::round((box - widths[l]) * 0.5f);
        if (options.align == HAlign::Right) shift = box - widths[l];
        const float baseline = float(l) * lineHeight + metrics.ascender;
        for (const Item& item : line) {
            const FontWeight weight = item.style->bold ? FontWeight::Bold : FontWeight::Regular;
            const GlyphInfo& glyph = fonts.Glyph(weight, item.size, item.cp);
            // Spaces, and glyphs that found no room in the atlas, have no bitmap; they took up
            // their advance above but need no rectangle.
            if (glyph.size.x == 0) continue;
            LaidGlyph g;
            // Whole pixels keep the glyph bitmaps sharp, since atlas texels then line up with
            // screen pixels.
            g.min = {std::round(shift + item.x + glyph.bearing.x),
                     std::round(baseline + glyph.bearing.y - (item.style->superscript ? rise : 0.0f))};
            g.max = g.min + glm::vec2(glyph.size);
            const glm::vec2 atlas(fonts.atlasSize());
            g.uvMin = glm::vec2(glyph.atlasPos) / atlas;
            g.uvMax = glm::vec2(glyph.atlasPos + glyph.size) / atlas;
            g.color = item.style->color;
            layout.glyphs.push_back(g);
        }
    }
    layout.lineCount = int(lines.size());
    // Line spacing applies between lines, not below the last one: three lines of height 20 with
    // spacing 1.5 give 2 * 30 + 20 = 80. Empty text still counts as one line.
    layout.size.y = lines.empty() ? 0.0f : (float(lines.size() - 1) * lineHeight + metrics.lineHeight);
    // Glyphs rendered during this layout may have grown the atlas: coordinates follow the final size.
    if (fonts.atlasGeneration() != layout.atlasGeneration) return LayoutText(spans, options, fonts);
    return layout;
}

}  // namespace hv::ui
