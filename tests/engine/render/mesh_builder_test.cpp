/*
 * Checks the generated meshes by their geometry: triangle counts, bounds, unit normals, and
 * winding that agrees with the normals. The primitives share one parameterised test fed by a table
 * of BuilderCase entries, while inward spheres, wheel colours, mirrored appends and road strips
 * have tests of their own. TrianglesFacingAwayFromTheirNormals is the common yardstick and should
 * return 0 for a mesh that back-face culling will draw properly. The last test covers Mesh itself:
 * recalculated normals, the version counter and index validation.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace hv {
namespace {

// Every triangle must face the way its vertices' normals point (front faces are those whose
// cross(b - a, c - a) points out), or back-face culling would hide it.
int TrianglesFacingAwayFromTheirNormals(const Mesh& m) {
    int wrong = 0;
    // Comparing i + 2 with the size skips an incomplete last triple and copes with an empty index
    // list, where size() - 2 would wrap round.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The sum stands for the whole triangle on curved surfaces, where single normals lean
        // apart. Only the sign of the product matters, so it is not normalised.
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Zero counts as wrong too, which also catches triangles without area, such as those a
        // collapsed pole would leave.
        if (glm::dot(face, n) <= 0.0f) ++wrong;
    }
    return wrong;
}

// One row of the table. The mesh is made by a function so that building happens inside the running
// test, and the name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct BuilderCase {
    std::string name;
    std::function<MeshPtr()> build;
    std::size_t triangles;
    glm::vec3 size;  // expected bounds size
};

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, ValidOutwardFacingAndSized) {
    const BuilderCase& c = GetParam();
    const MeshPtr mesh = c.build();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    EXPECT_EQ(TrianglesFacingAwayFromTheirNormals(*mesh), 0);
    for (const auto& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const glm::vec3 size = mesh->bounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
}

// The counts follow from the grids: the plane has 4 * 3 cells of two triangles, 24, and the closed
// cylinder 32 for its side plus 16 for each cap, 64. The sphere's 6 * 8 * 2 loses 8 at each pole,
// where a cell shrinks to one triangle, leaving 80. Round shapes use segment counts divisible by
// four, so vertices can fall on both axes and the bounds reach the full diameter.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilderTest,
    ::testing::Values(
        BuilderCase{"box",
                    [] {
                        return meshes::Box({2, 3, 4});
                    },
                    12,
                    {2, 3, 4}},
        BuilderCase{"plane", [] { return meshes::Plane(10, 6, 4, 3); }, 24, {10, 0, 6}},
        BuilderCase{"cylinder", [] { return meshes::Cylinder(1, 2, 16); }, 64, {2, 2, 2}},
        BuilderCase{"open_cylinder", [] { return meshes::Cylinder(1, 2, 16, false); }, 32, {2, 2, 2}},
        // Nine bands round the profile, the two hub discs collapse to a fan at the axle.
        BuilderCase{"wheel", [] { return meshes::Wheel(0.5f, 0.3f, 12); }, 9 * 12 * 2 - 2 * 12, {0.3f, 1, 1}},
        BuilderCase{"sphere", [] { return meshes::Sphere(2, 6, 8); }, 6 * 8 * 2 - 2 * 8, {4, 4, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, BoxFacesPointAlongTheSixAxes) {
    // The centre is raised by half the height, which puts the base at y = 0.
    const MeshPtr box = meshes::Box({1, 1, 1}, {0, 0.5f, 0});
    EXPECT_FLOAT_EQ(box->bounds().min.y, 0.0f);
    int up = 0, right = 0, forward = 0;
    for (const auto& n : box->normals) {
        up += n.y > 0.99f;
        right += n.x > 0.99f;
        forward += n.z > 0.99f;
    }
    // Four per direction means that each face has its own corners. Shared corners would need
    // averaged normals, and none would point straight along an axis.
    EXPECT_EQ(up, 4);
    EXPECT_EQ(right, 4);
    EXPECT_EQ(forward, 4);
}

TEST(MeshBuilder, InsideOutSphereFacesItsCentre) {
    // Normals and winding must turn over together: the helper catches one without the other, and
    // the loop below checks that both point inwards.
    const MeshPtr dome = meshes::Sphere(10, 8, 12, /*inward=*/true);
    EXPECT_EQ(TrianglesFacingAwayFromTheirNormals(*dome), 0);
    for (std::size_t i = 0; i < dome->positions.size(); ++i)
        EXPECT_LT(glm::dot(dome->positions[i], dome->normals[i]), 0.0f);
}

TEST(MeshBuilder, WheelTurnsAboutTheXAxleAndHasTyreAndHubColours) {
    const MeshPtr wheel = meshes::Wheel(0.5f, 0.3f, 16);
    // One colour per vertex is required, since the two arrays are read by the same index.
    ASSERT_EQ(wheel->colours.size(), wheel->positions.size());
    bool dark = false, light = false;
    for (const auto& c : wheel->colours) {
        dark = dark || c.x < 0.2f;
        light = light || c.x > 0.5f;
    }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(light);
    // Round in Y and Z, narrow in X.
    EXPECT_NEAR(wheel->bounds().Size().y, wheel->bounds().Size().z, 1e-4f);
}

TEST(MeshBuilder, AppendMirroredKeepsFacesOutward) {
    MeshBuilder b;
    b.Append(*meshes::Box({1, 1, 1}), glm::mat4(1.0f));
    // The scale applies first, so x becomes 3 - x and the box spans 2.5 to 3.5. The negative scale
    // reverses the winding, which Append has to undo.
    b.Append(*meshes::Box({1, 1, 1}), glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), {-1, 1, 1}),
             glm::vec4(1, 0, 0, 1));
    const MeshPtr both = b.Build("pair");
    EXPECT_EQ(both->TriangleCount(), 24u);
    EXPECT_EQ(TrianglesFacingAwayFromTheirNormals(*both), 0);
    // The first box was appended without a colour, yet its vertices need entries too, or the red
    // ones would belong to the wrong vertices.
    ASSERT_EQ(both->colours.size(), both->positions.size());
    EXPECT_EQ(both->colours.back(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(both->bounds().max.x, 3.5f);
}

TEST(MeshBuilder, RoadStripFollowsItsCentrelineWithWidthAndDistanceAlongV) {
    // A quarter circle of radius 50 from (50, 0, 0) round to (0, 0, 50).
    const auto arc = [](float t) {
        const float a = t * 1.5707963f;
        return glm::vec3(50.0f * std::cos(a), 0.0f, 50.0f * std::sin(a));
    };
    // 32 segments have 33 cross-sections of two vertices, 66 in all, and two triangles each, 64.
    const MeshPtr road = meshes::RoadStrip(arc, 32, 8.0f, 10.0f);
    ASSERT_TRUE(road->IsValid());
    EXPECT_EQ(road->VertexCount(), 66u);
    EXPECT_EQ(road->TriangleCount(), 64u);
    EXPECT_EQ(TrianglesFacingAwayFromTheirNormals(*road), 0);
    // Vertices come in pairs, the left edge at the even index with U 0 and the right edge after it
    // with U 1.
    for (std::size_t i = 0; i < road->VertexCount(); i += 2) {
        EXPECT_NEAR(glm::distance(road->positions[i], road->positions[i + 1]), 8.0f, 1e-3f);
        EXPECT_GT(road->normals[i].y, 0.99f);  // seen from above
        EXPECT_FLOAT_EQ(road->uvs[i].x, 0.0f);
        EXPECT_FLOAT_EQ(road->uvs[i + 1].x, 1.0f);
    }
    // Travelling anticlockwise seen from above (+X towards +Z) the left edge is the inner one.
    EXPECT_LT(glm::length(road->positions[20]), glm::length(road->positions[21]));
    // V counts repeats of 10 m along the road: a quarter circle of radius 50 is about 78.5 m.
    EXPECT_NEAR(road->uvs.back().y, 7.85f, 0.02f);
}

TEST(MeshBuilder, RoadStripNeedsTwoDistinctPoints) {
    // A strip without direction comes back as a mesh that is not valid, not as null, so callers
    // have to ask IsValid().
    EXPECT_FALSE(meshes::RoadStrip(std::vector<glm::vec3>{{1, 0, 1}, {1, 0, 1}}, 5.0f)->IsValid());
    EXPECT_FALSE(meshes::RoadStrip(std::vector<glm::vec3>{}, 5.0f)->IsValid());
    // The repeated point is passed over and the two distinct ones still make a road.
    EXPECT_TRUE(meshes::RoadStrip(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, 5.0f)->IsValid());
}

TEST(Mesh, RecalculateNormalsAndVersioning) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    const auto v0 = m.version();
    m.RecalculateNormals();
    EXPECT_GT(m.version(), v0);
    EXPECT_NEAR(m.normals[0].y, 1.0f, 1e-6f);  // cross((0,0,1), (1,0,0)) = +Y
    m.MarkChanged();
    EXPECT_EQ(m.bounds().max, glm::vec3(1, 0, 1));
    // Three vertices allow indices 0 to 2, so 3 points past the end.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.IsValid());
}

}  // namespace
}  // namespace hv
