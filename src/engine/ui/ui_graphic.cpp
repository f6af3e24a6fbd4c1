/*
 * Draws images and text as quads inside a widget's laid-out rect. An image becomes one stretched
 * quad or a grid of nine, while a label parses its markup, lays it out and emits a quad per glyph.
 * The label keeps its layout between frames and compares the inputs at each Build, so changes to
 * its public fields are picked up there, whereas a text change has to go through SetText.
 */
#include "engine/ui/ui_graphic.h"

#include <cmath>

#include "engine/ui/ui_rect.h"

namespace hv::ui {

void UiImage::Build(UiDrawBuilder& builder, const UiRect& rect) {
    const Rect& r = rect.screenRect();
    const glm::vec4 c = DrawColor(rect.drawAlpha());
    if (!sliced || sprite.border == glm::vec4(0.0f)) {
        builder.AddQuad(r, sprite.uvMin, sprite.uvMax, c, sprite.texture);
        return;
    }
    // Borders in pixels on screen, shrunk evenly when the rect is smaller than both borders together.
    const float s = rect.canvasScale();
    glm::vec2 lo{sprite.border.x * s, sprite.border.y * s}, hi{sprite.border.z * s, sprite.border.w * s};
    const glm::vec2 size = r.size();
    // With borders of 20 and 20 in a rect 30 wide, total is 40 and both shrink to 15, so the inner
    // edges meet instead of crossing.
    for (int axis = 0; axis < 2; ++axis) {
        const float total = lo[axis] + hi[axis];
        if (total > size[axis] && total > 0.0f) {
            lo[axis] *= size[axis] / total;
            hi[axis] *= size[axis] / total;
        }
    }
    const glm::vec2 uvPerPixel = (sprite.uvMax - sprite.uvMin) / sprite.size;
    const float xs[4] = {r.min.x, r.min.x + lo.x, r.max.x - hi.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + lo.y, r.max.y - hi.y, r.max.y};
    // Texture cuts use the full border even when the screen border was shrunk, so corners are
    // squeezed rather than cropped.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + sprite.border.x * uvPerPixel.x,
                         sprite.uvMax.x - sprite.border.z * uvPerPixel.x, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + sprite.border.y * uvPerPixel.y,
                         sprite.uvMax.y - sprite.border.w * uvPerPixel.y, sprite.uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            builder.AddQuad({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                            c, sprite.texture);
}

void UiLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // Build never asks for a size below 1, so -1 can't match and forces a new layout; until then
    // layout() still describes the old text.
    laidSize_ = -1;
}

void UiLabel::Build(UiDrawBuilder& builder, const UiRect& rect) {
    FontLibrary& fonts = FontLibrary::Shared();
    const Rect& r = rect.screenRect();
    const int pixelSize = std::max(1, int(std::lround(fontSize * rect.canvasScale() * rect.scale.y)));
    // Unwrapped left-aligned text doesn't depend on the rect's width, so it is keyed as 0 and
    // resizing the rect causes no new layout.
    const float width = wrap || align != HAlign::Left ? r.size().x : 0.0f;
    // Alpha is left out of the layout colour and applied to the quads below, so a fade doesn't
    // invalidate the cached layout.
    const glm::vec4 base{color.x, color.y, color.z, 1.0f};
    if (pixelSize != laidSize_ || width != laidWidth_ || align != laidAlign_ ||
        fonts.atlasGeneration() != laidGeneration_ || base != laidColor_) {
        spans_ = ParseMarkup(text_, base);
        TextLayoutOptions options;
        options.pixelSize = pixelSize;
        options.maxWidth = width;
        options.align = align;
        if (!wrap) options.maxWidth = 0.0f;
        layout_ = LayoutText(spans_, options, fonts);
        // A block 120 wide in a rect 200 wide moves by 40 when centred and by 80 when
        // right-aligned; a block wider than the rect gets a negative shift.
        if (!wrap && align != HAlign::Left) {
            // Unwrapped text still aligns inside the rect.
            const float shift = (r.size().x - layout_.size.x) * (align == HAlign::Center ? 0.5f : 1.0f);
            for (auto& g : layout_.glyphs) {
                g.min.x += shift;
                g.max.x += shift;
            }
        }
        laidSize_ = pixelSize;
        laidWidth_ = width;
        laidAlign_ = align;
        laidGeneration_ = layout_.atlasGeneration;
        laidColor_ = base;
    }
    float top = r.min.y;
    if (verticalAlign == VAlign::Middle) top += (r.size().y - layout_.size.y) * 0.5f;
    if (verticalAlign == VAlign::Bottom) top += r.size().y - layout_.size.y;
    // Rounding the origin moves the whole block by the same amount, so a centred label doesn't
    // start on a fraction of a pixel.
    const glm::vec2 origin{std::round(r.min.x), std::round(top)};
    const std::uint32_t texture = fonts.SyncTexture();
    const float alpha = color.w * rect.drawAlpha();
    for (const LaidGlyph& g : layout_.glyphs)
        builder.AddQuad({origin + g.min, origin + g.max}, g.uvMin, g.uvMax,
                        g.color * stateTint * glm::vec4(1, 1, 1, alpha), texture);
}

}  // namespace hv::ui
