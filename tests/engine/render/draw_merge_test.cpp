// The pieces the renderer uses to draw many things in few calls: merging small meshes on the CPU,
// sharing draws between materials that differ only in colour, per-layer draw-distance caps, and telling
// a software rasteriser by its name.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/culling.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material_look.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/ui_batching.h"

namespace hv {
namespace {

glm::vec3 FaceNormal(const Mesh& m, std::size_t triangle) {
    const glm::vec3 a = m.positions[m.indices[triangle * 3]], b = m.positions[m.indices[triangle * 3 + 1]],
                    c = m.positions[m.indices[triangle * 3 + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

TEST(MeshMerge, PlacedCopiesKeepTheirWindingNormalsAndTint) {
    const MeshPtr box = meshes::Box({1, 1, 1});
    const struct {
        const char* name;
        glm::mat4 model;
    } cases[] = {
        {"moved and turned", glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), 1.0f, {0, 1, 0})},
        {"stretched", glm::scale(glm::mat4(1.0f), {4, 1, 0.5f})},
        {"mirrored", glm::scale(glm::mat4(1.0f), {-1, 1, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh merged;
        AppendTransformed(merged, *box, glm::mat4(1.0f), glm::vec4(1.0f));  // a first copy shifts indices
        AppendTransformed(merged, *box, c.model, {0.5f, 0.25f, 1.0f, 1.0f});
        ASSERT_TRUE(merged.IsValid());
        ASSERT_EQ(merged.VertexCount(), box->VertexCount() * 2);
        const std::size_t base = box->VertexCount(), triangles = box->TriangleCount();
        const glm::mat3 m(c.model);
        const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
        const float sign = glm::dot(m[0], cofactor[0]) < 0.0f ? -1.0f : 1.0f;
        for (std::size_t t = 0; t < triangles; ++t) {
            // Each triangle of the copy still faces where the placed original's normal points.
            const glm::vec3 original = FaceNormal(*box, t);
            const glm::vec3 expected = glm::normalize(cofactor * original * sign);
            EXPECT_GT(glm::dot(FaceNormal(merged, triangles + t), expected), 0.99f) << "triangle " << t;
        }
        for (std::size_t v = 0; v < base; ++v) {
            const glm::vec3 placed(c.model * glm::vec4(box->positions[v], 1.0f));
            EXPECT_LT(glm::distance(merged.positions[base + v], placed), 1e-5f);
            EXPECT_EQ(merged.colours[base + v], glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
        }
    }
}

TEST(MeshMerge, MissingArraysReadAsTheRendererReadsThem) {
    Mesh bare;
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    bare.indices = {0, 2, 1};
    Mesh merged;
    AppendTransformed(merged, bare, glm::mat4(1.0f), {1, 0, 0, 1});
    ASSERT_TRUE(merged.IsValid());
    EXPECT_EQ(merged.normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(merged.uvs[0], glm::vec2(0.0f));
    EXPECT_EQ(merged.colours[0], glm::vec4(1, 0, 0, 1));
}

TEST(MaterialLooks, MaterialsThatDifferOnlyInColourShareALook) {
    auto red = Material::Lit({1, 0, 0, 1}, "red");
    auto blue = Material::Lit({0, 0, 1, 1}, "blue");
    auto shiny = Material::Lit({1, 0, 0, 1}, "shiny");
    shiny->specular = 0.9f;
    auto glow = Material::Lit({1, 0, 0, 1}, "glow");
    glow->blend = Material::Blend::Additive;
    auto textured = Material::Lit({1, 0, 0, 1}, "textured");
    textured->texture = 7;
    MaterialLooks looks;
    EXPECT_EQ(looks.Representative(red.get()), red.get());
    EXPECT_EQ(looks.Representative(blue.get()), red.get());
    for (const Material* other : {shiny.get(), glow.get(), textured.get()})
        EXPECT_EQ(looks.Representative(other), other) << other->name;
    // Sorted afresh each frame: a material changed since no longer joins its old class.
    looks.Clear();
    blue->specular = 0.9f;
    looks.Representative(red.get());
    EXPECT_EQ(looks.Representative(blue.get()), blue.get());
}

TEST(DistanceCaps, TheNearerOfCapAndCameraDistanceApplies) {
    CullView view;
    view.layerDistances[1] = 300.0f;  // the camera's own
    view.layerDistances[2] = 50.0f;
    std::array<float, kLayerCount> caps{};
    caps[0] = 120.0f;  // the camera leaves layer 0 unlimited
    caps[1] = 200.0f;
    caps[2] = 100.0f;
    caps[3] = -5.0f;  // nonsense caps nothing
    caps[4] = std::nanf("");
    ApplyDistanceCaps(view, caps);
    EXPECT_EQ(view.layerDistances[0], 120.0f);
    EXPECT_EQ(view.layerDistances[1], 200.0f);
    EXPECT_EQ(view.layerDistances[2], 50.0f);
    EXPECT_EQ(view.layerDistances[3], 0.0f);
    EXPECT_EQ(view.layerDistances[4], 0.0f);
}

TEST(GraphicsDevice, SoftwareRasterisersAreToldByName) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                             "Software Rasterizer", "LLVMPIPE"})
        EXPECT_TRUE(GraphicsDevice::IsSoftwareRenderer(name)) << name;
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
                             "NVIDIA GeForce RTX 3060/PCIe/SSE2", ""})
        EXPECT_FALSE(GraphicsDevice::IsSoftwareRenderer(name)) << name;
}

// One quad per command: (x, y) top-left, 10 px square.
UiDrawList Quads(std::initializer_list<std::pair<std::uint32_t, glm::vec2>> quads) {
    UiDrawList list;
    for (const auto& [texture, at] : quads) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(10, 10), glm::vec2(0, 10)})
            list.vertices.push_back({at + corner, {0, 0}, 0xffffffffu});
        UiDrawCommand cmd;
        cmd.texture = texture;
        cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        cmd.indexCount = 6;
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        list.commands.push_back(cmd);
    }
    return list;
}

// The first vertex of each quad, in drawing order.
std::vector<glm::vec2> DrawOrder(const UiDrawList& list) {
    std::vector<glm::vec2> out;
    for (const auto& cmd : list.commands)
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6)
            out.push_back(list.vertices[list.indices[i]].position);
    return out;
}

TEST(InterfaceBatching, SideBySideWidgetsShareDrawsButOverlapsKeepTheirOrder) {
    // Two buttons side by side, each a backdrop (texture 1) with an icon over it (2 and 3).
    UiDrawList side = Quads({{1, {0, 0}}, {2, {0, 0}}, {1, {20, 0}}, {3, {20, 0}}});
    MergeInterfaceCommands(side);
    ASSERT_EQ(side.commands.size(), 3u);
    EXPECT_EQ(side.commands[0].texture, 1u);
    EXPECT_EQ(side.commands[0].indexCount, 12u);
    EXPECT_EQ(DrawOrder(side), (std::vector<glm::vec2>{{0, 0}, {20, 0}, {0, 0}, {20, 0}}));

    // A backdrop over an icon it overlaps stays over it; quads clear of the ones between still join.
    UiDrawList stacked = Quads({{1, {0, 0}}, {2, {5, 5}}, {1, {8, 8}}, {2, {30, 0}}, {1, {40, 0}}});
    MergeInterfaceCommands(stacked);
    ASSERT_EQ(stacked.commands.size(), 3u);
    EXPECT_EQ(DrawOrder(stacked), (std::vector<glm::vec2>{{0, 0}, {5, 5}, {30, 0}, {8, 8}, {40, 0}}));

    // Different clip rectangles never join; broken commands are dropped.
    UiDrawList clipped = Quads({{1, {0, 0}}, {1, {20, 0}}, {1, {40, 0}}});
    clipped.commands[1].clipRect = {0, 0, 100, 100};
    clipped.commands[2].indexCount = 600;
    MergeInterfaceCommands(clipped);
    EXPECT_EQ(clipped.commands.size(), 2u);
}

}  // namespace
}  // namespace hv
