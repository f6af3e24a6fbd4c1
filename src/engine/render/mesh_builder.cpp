/*
 * Collects vertices and indices in a scratch mesh, hands them over as a finished Mesh, and builds
 * the basic shapes and road strips that way. A shape adds its vertices, passes the returned
 * indices to AddQuadFacing or AddTriangleFacing with the direction the face should look, and ends
 * with Build. The facing vector settles the winding, so shape code only has to list a quad's
 * corners in order round its edge.
 */
#include "engine/render/mesh_builder.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace hv {

// The stored colour is the vertex colour times the builder's own colour_. Once either is not
// white, anyColour_ is set and Build keeps the colour array.
std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                                     const glm::vec4& colour) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(uv);
    mesh_.colours.push_back(colour * colour_);
    if (colour != glm::vec4(1.0f) || colour_ != glm::vec4(1.0f)) anyColour_ = true;
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                    const glm::vec3& facing) {
    const auto& p = mesh_.positions;
    const glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]);
    // A triangle without area has no direction to compare with facing, so it is dropped.
    if (glm::dot(n, n) <= 1e-20f) return;
    // For a (0,0,0), b (1,0,0), c (0,0,1) the cross product is (0,-1,0). With facing up the dot is
    // -1, so the order becomes a, c, b.
    if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuadFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                const glm::vec3& facing) {
    // Decide the order once for the whole quad, so one degenerate half (a quad collapsing to a point at a
    // cone's tip) cannot flip the other.
    const auto& p = mesh_.positions;
    // The sum over both halves, so it still has a direction when one half is empty.
    const glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]) + glm::cross(p[c] - p[a], p[d] - p[a]);
    // Swapping b and d turns the ring a, b, c, d into a, d, c, b: the winding reverses and the
    // split stays on the a-c diagonal.
    if (glm::dot(n, facing) < 0.0f) std::swap(b, d);
    // A half whose area is nothing next to the quad's is a sliver of rounding noise (a sphere's pole):
    // its winding means nothing, so drop it.
    const float quadArea2 = glm::dot(n, n);
    for (auto [x, y, z] : {std::array{a, b, c}, std::array{a, c, d}}) {
        const glm::vec3 t = glm::cross(p[y] - p[x], p[z] - p[x]);
        const float area2 = glm::dot(t, t);
        // These are squared lengths, so the 1e-8 ratio drops halves below about 1/10000 of the
        // quad's area.
        if (area2 > 1e-20f && area2 > quadArea2 * 1e-8f) mesh_.indices.insert(mesh_.indices.end(), {x, y, z});
    }
}

void MeshBuilder::Append(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& colour) {
    // Taken before any vertex is added, so the appended mesh's index 0 lands on its own first
    // vertex.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the tangent (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), whose dot is still
    // 0. The transform must be invertible for this.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 n = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
        AddVertex(glm::vec3(transform * glm::vec4(mesh.positions[i], 1.0f)), glm::normalize(normalMatrix * n),
                  mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i],
                  (mesh.colours.empty() ? glm::vec4(1.0f) : mesh.colours[i]) * colour);
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                            c = base + mesh.indices[i + 2];
        // A mirroring transform turns the winding over; swap to keep the faces facing out.
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
}

// Moves the arrays out and leaves the builder ready for another mesh, with colour_ unchanged. If
// every vertex was white the colour array is left out, which a Mesh treats as white.
MeshPtr MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->positions = std::move(mesh_.positions);
    mesh->normals = std::move(mesh_.normals);
    mesh->uvs = std::move(mesh_.uvs);
    if (anyColour_) mesh->colours = std::move(mesh_.colours);
    mesh->indices = std::move(mesh_.indices);
    // Has to follow the moves, because the bounds are computed from the positions.
    mesh->MarkChanged();
    // Later vertices must count from 0 again; this also discards a colour array that was not moved
    // out.
    mesh_ = Mesh{};
    anyColour_ = false;
    return mesh;
}

namespace meshes {

MeshPtr Box(const glm::vec3& size, const glm::vec3& center) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and the two in-plane axes that map to U (right) and V (down) of the texture.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const Face& f : faces) {
        // Multiplying by the half size picks the extent along each axis. For size (2,4,6) the +X
        // face centre is offset by (1,0,0), with u = (0,0,-3) and v = (0,-2,0).
        const glm::vec3 c = center + f.n * h;
        const glm::vec3 u = f.u * h, v = f.v * h;
        // Each face gets its own four vertices, so normals are not shared across edges and the box
        // shades with hard edges.
        const auto i0 = b.AddVertex(c - u - v, f.n, {0, 0});
        const auto i1 = b.AddVertex(c + u - v, f.n, {1, 0});
        const auto i2 = b.AddVertex(c + u + v, f.n, {1, 1});
        const auto i3 = b.AddVertex(c - u + v, f.n, {0, 1});
        b.AddQuadFacing(i0, i1, i2, i3, f.n);
    }
    return b.Build("box");
}

MeshPtr Plane(float width, float depth, int segmentsX, int segmentsZ, glm::vec2 uvRepeat) {
    // At least one segment each way, since the counts are divisors below.
    segmentsX = std::max(segmentsX, 1);
    segmentsZ = std::max(segmentsZ, 1);
    MeshBuilder b;
    const glm::vec3 up{0, 1, 0};
    for (int z = 0; z <= segmentsZ; ++z)
        for (int x = 0; x <= segmentsX; ++x) {
            // Row 0 lies at +depth/2 with V = 0, so the texture's top edge is on the +Z side.
            const float fx = static_cast<float>(x) / segmentsX, fz = static_cast<float>(z) / segmentsZ;
            b.AddVertex({(fx - 0.5f) * width, 0.0f, (0.5f - fz) * depth}, up,
                        {fx * uvRepeat.x, fz * uvRepeat.y});
        }
    // Rows hold segmentsX + 1 vertices: with segmentsX = 2, (1, 1) is vertex 1 * 3 + 1 = 4.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (segmentsX + 1) + x); };
    for (int z = 0; z < segmentsZ; ++z)
        for (int x = 0; x < segmentsX; ++x)
            b.AddQuadFacing(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1), up);
    return b.Build("plane");
}

MeshPtr Cylinder(float radius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    const float h = height * 0.5f;
    // Goes one step past the last segment, so the seam has two columns in the same place, one with
    // U = 0 and one with U = 1. With a shared column the last quad would run the texture
    // backwards.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * i / segments;
        const glm::vec3 n{std::sin(a), 0.0f, std::cos(a)};
        const float u = static_cast<float>(i) / segments;
        b.AddVertex(n * radius + glm::vec3(0, h, 0), n, {u, 0});
        b.AddVertex(n * radius - glm::vec3(0, h, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column added its top vertex, then its bottom one, so segment 3 uses vertices 6, 7,
        // 8 and 9.
        const auto t0 = 2 * i, b0 = 2 * i + 1, t1 = 2 * i + 2, b1 = 2 * i + 3;
        // The angle at the middle of the segment gives the direction the flat quad faces.
        const float a = glm::two_pi<float>() * (i + 0.5f) / segments;
        b.AddQuadFacing(t0, b0, b1, t1, {std::sin(a), 0.0f, std::cos(a)});
    }
    if (caps) {
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 n{0, side, 0};
            // The caps need vertices of their own, because their normals point along the axis and
            // the side's point outwards.
            const auto centre = b.AddVertex({0, side * h, 0}, n, {0.5f, 0.5f});
            // Read after the centre is added, so it is the index of the first rim vertex.
            const auto first = static_cast<std::uint32_t>(b.VertexCount());
            for (int i = 0; i <= segments; ++i) {
                const float a = glm::two_pi<float>() * i / segments;
                b.AddVertex({std::sin(a) * radius, side * h, std::cos(a) * radius}, n,
                            {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
            }
            for (int i = 0; i < segments; ++i) b.AddTriangleFacing(centre, first + i, first + i + 1, n);
        }
    }
    return b.Build("cylinder");
}

MeshPtr Wheel(float radius, float width, int segments, float hubRadiusFraction) {
    segments = std::max(segments, 6);
    MeshBuilder b;
    const glm::vec4 tyre{0.06f, 0.06f, 0.065f, 1.0f};
    const glm::vec4 hub{0.72f, 0.72f, 0.75f, 1.0f};
    const float w = width * 0.5f;
    const float rHub = radius * hubRadiusFraction;
    // A tenth-scale check: width 0.2 gives 0.03, while width 0.5 would give 0.075 and is held at
    // 0.05.
    const float inset = std::min(width * 0.15f, 0.05f);
    // Profile from the +X side round to the -X side: (axial x, radius, colour). Consecutive points make
    // bands revolved about the X axis; each band is shaded flat across the profile.
    struct P {
        float x, r;
        glm::vec4 c;
    };
    const std::vector<std::vector<P>> bands = {
        {{w - inset, 0.0f, hub}, {w - inset, rHub, hub}},         // hub disc (+X)
        {{w - inset, rHub, hub}, {w, rHub, hub}},                 // hub lip
        {{w, rHub, tyre}, {w, radius * 0.9f, tyre}},              // sidewall
        {{w, radius * 0.9f, tyre}, {w * 0.85f, radius, tyre}},    // shoulder
        {{w * 0.85f, radius, tyre}, {-w * 0.85f, radius, tyre}},  // tread
        {{-w * 0.85f, radius, tyre}, {-w, radius * 0.9f, tyre}},
        {{-w, radius * 0.9f, tyre}, {-w, rHub, tyre}},
        {{-w, rHub, hub}, {-w + inset, rHub, hub}},
        {{-w + inset, rHub, hub}, {-w + inset, 0.0f, hub}},
    };
    for (const auto& band : bands) {
        const P& p0 = band[0];
        const P& p1 = band[1];
        // The outward normal of the profile segment in (x, r): perpendicular, pointing away from the axle
        // centre of the profile.
        glm::vec2 d{p1.x - p0.x, p1.r - p0.r};
        // The segment turned by a quarter. For the tread d is (-1.7w, 0), so n2 is (0, 1.7w); it
        // agrees with mid (0, radius) and normalises to (0, 1).
        glm::vec2 n2{d.y, -d.x};
        const glm::vec2 mid{(p0.x + p1.x) * 0.5f, (p0.r + p1.r) * 0.5f};
        if (glm::dot(n2, mid) < 0.0f) n2 = -n2;
        n2 = glm::normalize(n2);
        // Bands share no vertices, even where their edges meet, so normals and colours change
        // sharply from one band to the next.
        const auto first = static_cast<std::uint32_t>(b.VertexCount());
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * i / segments;
            const float c = std::cos(a), s = std::sin(a);
            // The profile's axial part stays on X and its radial part is spread over Y and Z by
            // the angle.
            const glm::vec3 n{n2.x, n2.y * c, n2.y * s};
            const float u = static_cast<float>(i) / segments;
            b.AddVertex({p0.x, p0.r * c, p0.r * s}, n, {u, 0}, p0.c);
            b.AddVertex({p1.x, p1.r * c, p1.r * s}, n, {u, 1}, p1.c);
        }
        for (int i = 0; i < segments; ++i) {
            const float a = glm::two_pi<float>() * (i + 0.5f) / segments;
            const glm::vec3 facing{n2.x, n2.y * std::cos(a), n2.y * std::sin(a)};
            // Each step added p0's vertex, then p1's. The order i0, i0 + 1, i0 + 3, i0 + 2
            // therefore goes round the quad instead of crossing it.
            const auto i0 = first + 2 * i;
            b.AddQuadFacing(i0, i0 + 1, i0 + 3, i0 + 2, facing);
        }
    }
    return b.Build("wheel");
}

MeshPtr Sphere(float radius, int rings, int segments, bool inward) {
    // Two rings are the least that leave a circle between the poles, and three segments the least
    // that enclose a volume.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    MeshBuilder b;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = glm::pi<float>() * v;
        // Exactly zero at the poles, so the pole's triangles collapse cleanly.
        const float ringRadius = (r == 0 || r == rings) ? 0.0f : std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float az = glm::two_pi<float>() * u;
            const glm::vec3 n{ringRadius * std::sin(az),
                              r == 0       ? 1.0f
                              : r == rings ? -1.0f
                                           : std::cos(polar),
                              ringRadius * std::cos(az)};
            // For an inward sphere the positions stay the same; only the normals here and the
            // facing below are negated.
            b.AddVertex(n * radius, inward ? -n : n, {u, v});
        }
    }
    const auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Taken at the middle of the cell, so it is a usable direction even next to a pole:
            // with 2 rings the first row uses 45 degrees.
            const float polar = glm::pi<float>() * (r + 0.5f) / rings;
            const float az = glm::two_pi<float>() * (s + 0.5f) / segments;
            const glm::vec3 n{std::sin(polar) * std::sin(az), std::cos(polar),
                              std::sin(polar) * std::cos(az)};
            // In the first and last rows two corners coincide at the pole; AddQuadFacing drops the
            // empty half and keeps one triangle.
            b.AddQuadFacing(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s), inward ? -n : n);
        }
    return b.Build("sphere");
}

MeshPtr RoadStrip(const std::vector<glm::vec3>& centreline, float width, float metresPerUvRepeat) {
    // Drop repeated points: they have no direction.
    std::vector<glm::vec3> pts;
    // Compares with the last point kept, not the last one read, so a run of tiny steps is not lost
    // once it adds up to a real distance.
    for (const auto& p : centreline)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-4f) pts.push_back(p);
    // Too few points give an empty mesh rather than a null pointer; IsValid is false for it.
    if (pts.size() < 2) return std::make_shared<Mesh>();
    const float repeat = metresPerUvRepeat > 0.0f ? metresPerUvRepeat : 1.0f;
    MeshBuilder b;
    float travelled = 0.0f;
    glm::vec3 lastRight{1, 0, 0};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Direction at a point: along the chord through its neighbours, flattened to the ground.
        const glm::vec3 ahead = pts[std::min(i + 1, pts.size() - 1)];
        const glm::vec3 behind = pts[i == 0 ? 0 : i - 1];
        glm::vec3 forward = ahead - behind;
        forward.y = 0.0f;
        // Where the road runs straight up or down there is no ground direction, so the previous
        // point's right is kept. Otherwise, a forward of +Z gives a right of +X.
        glm::vec3 right = lastRight;
        if (glm::dot(forward, forward) > 1e-10f)
            right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        lastRight = right;
        // Measured in three dimensions, so slopes do not stretch the texture. Points at 0, 10 and
        // 25 along the road with a repeat of 10 get V = 0, 1 and 2.5.
        if (i > 0) travelled += glm::distance(pts[i], pts[i - 1]);
        const float v = travelled / repeat;
        const glm::vec3 along = glm::normalize(ahead - behind);
        // Uses the unflattened direction, so the normal tilts with the slope; on level ground it
        // is (0,1,0).
        glm::vec3 up = glm::cross(along, right);
        up = glm::dot(up, up) > 1e-10f ? glm::normalize(up) : glm::vec3(0, 1, 0);
        b.AddVertex(pts[i] - right * (width * 0.5f), up, {0.0f, v});
        b.AddVertex(pts[i] + right * (width * 0.5f), up, {1.0f, v});
    }
    for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
        // Points were added left then right, so the quad from point 1 to point 2 uses l0 = 2, r0 =
        // 3, l1 = 4 and r1 = 5.
        const auto l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
        // The road is seen from above: face the quad along its vertices' up normal.
        b.AddQuadFacing(l0, l1, r1, r0, b.NormalOf(l0) + b.NormalOf(r1));
    }
    return b.Build("road");
}

// Samples the curve from 0 to 1 with both ends included: 4 samples give 5 points, at 0, 0.25, 0.5,
// 0.75 and 1. They are even in the parameter, not in distance, but V still follows the distance
// because the other overload measures it.
MeshPtr RoadStrip(const std::function<glm::vec3(float)>& curve, int samples, float width,
                  float metresPerUvRepeat) {
    samples = std::max(samples, 1);
    std::vector<glm::vec3> pts;
    pts.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i) pts.push_back(curve(static_cast<float>(i) / samples));
    return RoadStrip(pts, width, metresPerUvRepeat);
}

}  // namespace meshes
}  // namespace hv
