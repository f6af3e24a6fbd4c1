/*
 * Rebuilds the interface's index and command arrays so that commands with the same texture and
 * clip rectangle can share one draw. Each usable command gets a bounding box, joins an earlier
 * group or starts its own, and the groups are then written back in the order they were created.
 * Vertices stay as they are.
 */
#include "engine/render/ui_batching.h"

#include <algorithm>
#include <limits>

namespace hv {
namespace {

struct Box {
    // Starts inside out, so the first point added sets both corners.
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Box& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    // Sharing an edge is not overlapping: rasterisation gives each pixel to one side.
    bool Overlaps(const Box& b) const {
        return min.x < b.max.x && b.min.x < max.x && min.y < b.max.y && b.min.y < max.y;
    }
};

struct Group {
    std::uint32_t texture;
    glm::vec4 clip;
    Box box;
    std::vector<std::uint32_t> indices;
};

}  // namespace

void MergeInterfaceCommands(UiDrawList& list) {
    if (list.commands.size() < 2) return;
    std::vector<Group> groups;
    groups.reserve(list.commands.size());
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
        Box box;
        bool valid = true;
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            const std::uint32_t v = list.indices[i];
            if (v >= list.vertices.size()) {
                valid = false;
                break;
            }
            box.Add(list.vertices[v].position);
        }
        if (!valid) continue;
        // Walk back past groups this command does not overlap to the latest one it can join.
        Group* into = nullptr;
        // With groups A (texture 1) and B (texture 2), a command with texture 1 joins A if its box
        // misses B's; otherwise it starts a third group, since moving it would put it under B. The
        // match is tested before the overlap because joining appends after the group's own
        // triangles, which keeps their order.
        for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
            if (g->texture == cmd.texture && g->clip == cmd.clipRect) {
                into = &*g;
                break;
            }
            if (g->box.Overlaps(box)) break;
        }
        if (into == nullptr) {
            groups.push_back({cmd.texture, cmd.clipRect, Box{}, {}});
            into = &groups.back();
        }
        into->box.Add(box);
        into->indices.insert(into->indices.end(), list.indices.begin() + cmd.firstIndex,
                             list.indices.begin() + cmd.firstIndex + cmd.indexCount);
    }
    // The groups hold copies of the indices, so the originals can go.
    list.commands.clear();
    list.indices.clear();
    for (const Group& g : groups) {
        UiDrawCommand cmd;
        cmd.texture = g.texture;
        cmd.clipRect = g.clip;
        cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        cmd.indexCount = static_cast<std::uint32_t>(g.indices.size());
        list.indices.insert(list.indices.end(), g.indices.begin(), g.indices.end());
        list.commands.push_back(cmd);
    }
}

}  // namespace hv
