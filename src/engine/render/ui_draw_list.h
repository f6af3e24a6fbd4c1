#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace hv {

// Interface geometry the UI toolkit builds each frame and the renderer draws on top of the world:
// textured, vertex-coloured triangles in pixels (origin top-left), batched by texture and clip rect.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint32_t rgba;  // 0xAABBGGRR, little-endian bytes R, G, B, A
};

struct UiDrawCommand {
    std::uint32_t texture = 0;  // renderer texture id; 0 is a plain white texel
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec4 clipRect{0.0f, 0.0f, 1e9f, 1e9f};  // x, y, width, height in pixels
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace hv
