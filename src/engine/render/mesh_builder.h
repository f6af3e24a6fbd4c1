#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace hv {

// Accumulates vertices and triangles; quads and triangles are wound to face a given normal, so callers
// never think about index order. Build() hands out the finished mesh with bounds computed.
class MeshBuilder {
public:
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {},
                            const glm::vec4& colour = glm::vec4(1.0f));
    // Adds (a, b, c) or (a, c, b), whichever faces `facing`. Degenerate triangles are dropped.
    void AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& facing);
    // a, b, c, d go round the quad (either direction).
    void AddQuadFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       const glm::vec3& facing);
    // Copies every triangle of `mesh`, transformed by `transform` and tinted by `colour`.
    void Append(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& colour = glm::vec4(1.0f));
    // The colour given to vertices added from now on without their own (the default is white).
    void SetColour(const glm::vec4& colour) { colour_ = colour; }

    std::size_t VertexCount() const { return mesh_.positions.size(); }
    const glm::vec3& NormalOf(std::uint32_t vertex) const { return mesh_.normals[vertex]; }
    MeshPtr Build(std::string name = {});

private:
    Mesh mesh_;
    glm::vec4 colour_{1.0f};
    bool anyColour_ = false;
};

// Procedural primitives. All are centred on the origin unless stated; +Y is up.
namespace meshes {

// A box of the given size with hard edges (24 vertices); each face's UVs span the whole texture.
MeshPtr Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
// A flat rectangle in the XZ plane facing +Y, subdivided into segmentsX × segmentsZ quads; the texture
// repeats `uvRepeat` times across each direction.
MeshPtr Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1,
              glm::vec2 uvRepeat = glm::vec2(1.0f));
// A cylinder around the Y axis, from -height/2 to +height/2, with flat caps when `caps`.
MeshPtr Cylinder(float radius, float height, int segments = 24, bool caps = true);
// A wheel around the X axis (the axle of a car facing +Z): a dark tyre with rounded shoulders and a light
// hub disc set into each side. Colours are vertex colours, so one white material draws both.
MeshPtr Wheel(float radius, float width, int segments = 24, float hubRadiusFraction = 0.6f);
// A UV sphere; `inward` turns it inside out (a sky dome seen from inside).
MeshPtr Sphere(float radius, int rings = 16, int segments = 32, bool inward = false);

// A flat road surface following a centreline: each point gets a left and a right edge `width` apart
// across the horizontal direction of travel. U runs 0 (left edge) to 1 (right edge); V is the distance
// along the road divided by `metresPerUvRepeat`. Needs at least two distinct points.
MeshPtr RoadStrip(const std::vector<glm::vec3>& centreline, float width, float metresPerUvRepeat = 10.0f);
// The same along a curve sampled at `samples` + 1 evenly spaced parameters in [0, 1] (a lane's Bezier).
MeshPtr RoadStrip(const std::function<glm::vec3(float)>& curve, int samples, float width,
                  float metresPerUvRepeat = 10.0f);

}  // namespace meshes
}  // namespace hv
