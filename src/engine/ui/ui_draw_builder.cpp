/*
 * Turns upright and rotated rectangles into vertices, indices and commands in a draw list that the
 * builder only refers to. An accepted quad opens or reuses a command through BeginCommand, then
 * adds four vertices and six indices and raises that command's count by six. The clip is shared
 * state: it decides which quads are dropped and is copied into the commands, so it must be set
 * before the quads it governs.
 */
#include "engine/ui/ui_draw_builder.h"

#include <cmath>

#include <algorithm>

namespace hv::ui {

// Red lands in the lowest byte and alpha in the highest. Adding 0.5 rounds instead of truncating,
// so 0.5 becomes 128, and clamping first keeps a channel from spilling into its neighbour.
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
    // This has to run before the indices are added, because a new command takes the current index
    // count as its first index.
    BeginCommand(texture);
    const std::uint32_t base = std::uint32_t(list_.vertices.size());
    const std::uint32_t packed = PackColor(color);
    list_.vertices.push_back({rect.min, uvMin, packed});
    list_.vertices.push_back({{rect.max.x, rect.min.y}, {uvMax.x, uvMin.y}, packed});
    list_.vertices.push_back({rect.max, uvMax, packed});
    list_.vertices.push_back({{rect.min.x, rect.max.y}, {uvMin.x, uvMax.y}, packed});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    list_.commands.back().indexCount += 6;
}

void UiDrawBuilder::BeginCommand(std::uint32_t texture) {
    const glm::vec4 clip{clip_.min.x, clip_.min.y, clip_.max.x - clip_.min.x, clip_.max.y - clip_.min.y};
    // Only the last command can be extended: joining an earlier one would change the drawing order
    // and break its contiguous run of indices.
    if (list_.commands.empty() || list_.commands.back().texture != texture ||
        list_.commands.back().clipRect != clip) {
        UiDrawCommand command;
        command.texture = texture;
        command.firstIndex = std::uint32_t(list_.indices.size());
        command.clipRect = clip;
        list_.commands.push_back(command);
    }
}

void UiDrawBuilder::AddRotatedQuad(const Rect& rect, float clockwiseDegrees, glm::vec2 uvMin, glm::vec2 uvMax,
                                   const glm::vec4& color, std::uint32_t texture) {
    if (color.w <= 0.0f || rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return;
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    // Screen y points down, so this turn reads clockwise on screen. The clip test uses the circle
    // around the quad, which holds for every angle.
    const float reach = glm::length(rect.max - centre);
    if (centre.x + reach <= clip_.min.x || centre.y + reach <= clip_.min.y ||
        centre.x - reach >= clip_.max.x || centre.y - reach >= clip_.max.y)
        return;
    const float a = glm::radians(clockwiseDegrees);
    const float c = std::cos(a), s = std::sin(a);
    auto turn = [&](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        return centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    };
    BeginCommand(texture);
    const std::uint32_t base = std::uint32_t(list_.vertices.size());
    const std::uint32_t packed = PackColor(color);
    // Corners keep the texture coordinates they have in the unturned quad, so the picture turns
    // with the shape.
    list_.vertices.push_back({turn(rect.min), uvMin, packed});
    list_.vertices.push_back({turn({rect.max.x, rect.min.y}), {uvMax.x, uvMin.y}, packed});
    list_.vertices.push_back({turn(rect.max), uvMax, packed});
    list_.vertices.push_back({turn({rect.min.x, rect.max.y}), {uvMin.x, uvMax.y}, packed});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    list_.commands.back().indexCount += 6;
}

}  // namespace hv::ui
