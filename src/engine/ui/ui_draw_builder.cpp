#include "engine/ui/ui_draw_builder.h"

#include <algorithm>

namespace hv::ui {

std::uint32_t PackColor(const glm::vec4& c) {
    auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.x) | (byte(c.y) << 8) | (byte(c.z) << 16) | (byte(c.w) << 24);
}

void UiDrawBuilder::AddQuad(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                            std::uint32_t texture) {
    if (color.w <= 0.0f) return;
    if (rect.max.x <= clip_.min.x || rect.max.y <= clip_.min.y || rect.min.x >= clip_.max.x ||
        rect.min.y >= clip_.max.y || rect.max.x <= rect.min.x || rect.max.y <= rect.min.y)
        return;
    const glm::vec4 clip{clip_.min.x, clip_.min.y, clip_.max.x - clip_.min.x, clip_.max.y - clip_.min.y};
    if (list_.commands.empty() || list_.commands.back().texture != texture ||
        list_.commands.back().clipRect != clip) {
        UiDrawCommand command;
        command.texture = texture;
        command.firstIndex = std::uint32_t(list_.indices.size());
        command.clipRect = clip;
        list_.commands.push_back(command);
    }
    const std::uint32_t base = std::uint32_t(list_.vertices.size());
    const std::uint32_t packed = PackColor(color);
    list_.vertices.push_back({rect.min, uvMin, packed});
    list_.vertices.push_back({{rect.max.x, rect.min.y}, {uvMax.x, uvMin.y}, packed});
    list_.vertices.push_back({rect.max, uvMax, packed});
    list_.vertices.push_back({{rect.min.x, rect.max.y}, {uvMin.x, uvMax.y}, packed});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    list_.commands.back().indexCount += 6;
}

}  // namespace hv::ui
