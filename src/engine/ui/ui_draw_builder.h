#pragma once

#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace hv::ui {

std::uint32_t PackColor(const glm::vec4& rgba);

// Appends quads to a draw list, merging consecutive quads of the same texture and clip into one
// command. Quads entirely outside the clip are dropped.
class UiDrawBuilder {
public:
    explicit UiDrawBuilder(UiDrawList& list) : list_(list) {}
    void SetClip(const Rect& clip) { clip_ = clip; }
    void AddQuad(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                 std::uint32_t texture);
    // The same quad turned about its centre, clockwise on screen (for needles and pointers).
    void AddRotatedQuad(const Rect& rect, float clockwiseDegrees, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& color, std::uint32_t texture);

private:
    void BeginCommand(std::uint32_t texture);

    UiDrawList& list_;
    Rect clip_{{0.0f, 0.0f}, {1e9f, 1e9f}};
};

}  // namespace hv::ui
