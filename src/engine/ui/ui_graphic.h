#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw_builder.h"
#include "engine/ui/ui_sprite.h"

namespace hv::ui {

class UiRect;

// Something drawn in a widget's rect. Needs a UiRect on the same object.
class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};
    // Whether pointers hit it: a hit graphic takes the pointer even without a button, so panels
    // block what lies beneath them.
    bool raycastTarget = true;
    // Set each frame by a button or other selectable that uses this graphic to show its state.
    glm::vec4 stateTint{1.0f};

    glm::vec4 DrawColor(float alpha) const { return color * stateTint * glm::vec4(1, 1, 1, alpha); }
    virtual void Build(UiDrawBuilder& builder, const UiRect& rect) = 0;
};

// A sprite stretched over the rect, or 9-sliced: corners keep their size (borders scale with the
// canvas), edges stretch one way, the centre both.
class UiImage : public UiGraphic {
public:
    Sprite sprite;
    bool sliced = false;
    void Build(UiDrawBuilder& builder, const UiRect& rect) override;
};

// Text with the interface markup, laid out in the rect at fontSize reference pixels.
class UiLabel : public UiGraphic {
public:
    UiLabel() { raycastTarget = false; }
    void SetText(std::string text);
    const std::string& text() const { return text_; }
    float fontSize = 24.0f;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool wrap = true;
    // The last layout, in pixels; valid after a frame was drawn.
    const TextLayout& layout() const { return layout_; }
    void Build(UiDrawBuilder& builder, const UiRect& rect) override;

private:
    std::string text_;
    std::vector<MarkupSpan> spans_;
    TextLayout layout_;
    // What the cached layout was made for.
    int laidSize_ = -1;
    float laidWidth_ = -1.0f;
    HAlign laidAlign_ = HAlign::Left;
    std::uint32_t laidGeneration_ = ~0u;
    glm::vec4 laidColor_{-1.0f};
};

}  // namespace hv::ui
