/*
 * Checks camera projection, main camera choice, LookRotation, frustum tests and per-layer culling
 * against numbers worked out by hand. The fixture tests share a set-up of one world, one tagged
 * camera and a 1280x720 screen, and mostly project world points and compare where they land. The
 * frustum test builds its planes straight from a projection matrix. The table test instead takes a
 * camera through CullView::FromCamera and hands the view to Cull with one box per row.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/screen.h"

namespace hv {
namespace {

// GoogleTest builds a new fixture for each test, so a camera that one test turns or disables does
// not reach the next. The screen size is set through a static call, not held in the fixture, so
// SetUp sets it again each time.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize({1280, 720});
        GameObject& o = world.CreateObject("camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        camera->nearClip = 0.5f;
        camera->farClip = 500.0f;
    }
    World world;
    Camera* camera = nullptr;
};

// The camera sits unrotated at the origin, so a point on its axis lands at 0.5 in both directions.
// The returned z is the distance ahead in world units, not a 0 to 1 depth, and its sign tells
// front from behind.
TEST_F(CameraTest, LookingDownPlusZShowsPlusXOnTheRightAndPlusYAtTheTop) {
    const glm::vec3 right = camera->WorldToViewportPoint({1, 0, 10});
    const glm::vec3 up = camera->WorldToViewportPoint({0, 1, 10});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, 1e-5f);
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
    EXPECT_LT(camera->WorldToViewportPoint({0, 0, -10}).z, 0.0f);  // behind
}

// A quarter turn about +Y carries +Z onto +X, so (10, 0, 0) is now 10 ahead. The last point has x
// = 2 to keep it in front of the turned camera: 2 ahead and 10 to the left.
TEST_F(CameraTest, PositiveYawTurnsTheViewTowardsPlusX) {
    camera->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const glm::vec3 ahead = camera->WorldToViewportPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_GT(ahead.z, 9.99f);
    // Having turned right, what was ahead (+Z) is now on the left.
    EXPECT_LT(camera->WorldToViewportPoint({2, 0, 10}).x, 0.5f);
}

TEST_F(CameraTest, ScreenPointsAreViewportPixelsFromTheBottomLeft) {
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 20});
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    // Half the vertical field of view is 30 degrees: tan(30) * 10 up at 10 m is the top edge.
    const glm::vec3 top = camera->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10});
    EXPECT_NEAR(top.y, 720.0f, 1e-2f);
    const Ray ray = camera->ScreenPointToRay({960.0f, 180.0f});
    // Dividing by direction.z makes the step 15 units along z whatever the direction's length. A
    // point on the ray has to project back to the pixel the ray came from.
    const glm::vec3 p = ray.origin + ray.direction * (15.0f / ray.direction.z);
    const glm::vec3 back = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, 960.0f, 1e-2f);
    EXPECT_NEAR(back.y, 180.0f, 1e-2f);
}

// A size of 100 shows 200 units from bottom to top, so 100 north lands on the top edge. The half
// width is 100 * 1280 / 720, about 177.8, which puts 100 east at 0.5 + 0.5 * 0.5625 = 0.78125.
TEST_F(CameraTest, OrthographicSizeIsHalfTheHeight) {
    camera->orthographic = true;
    camera->orthographicSize = 100.0f;
    camera->transform().SetLocalPosition({0, 300, 0});
    // Looking straight down, +Y is parallel to the view and cannot serve as up, so +Z is passed
    // instead.
    camera->transform().SetLocalRotation(LookRotation({0, -1, 0}, {0, 0, 1}));  // north up
    const glm::vec3 north = camera->WorldToViewportPoint({0, 0, 100});
    EXPECT_NEAR(north.y, 1.0f, 1e-4f);
    EXPECT_NEAR(north.x, 0.5f, 1e-4f);
    const glm::vec3 east = camera->WorldToViewportPoint({100, 0, 0});
    EXPECT_NEAR(east.x, 0.5f + 0.5f * 720.0f / 1280.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject& other = world.CreateObject("other camera");
    // Sorts ahead of the tagged camera but has no tag, so Main must go by the tag and not by
    // depth. It also stays enabled at the end, showing that Main returns null before it falls back
    // to an untagged camera.
    other.AddComponent<Camera>().depth = -5.0f;
    EXPECT_EQ(Camera::Main(world), camera);
    const auto all = Camera::AllEnabled(world);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front()->gameObject().name(), "other camera");  // lower depth first
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    EXPECT_EQ(Camera::AllEnabled(world).size(), 1u);
}

TEST(LookRotation, TurnsPlusZOntoTheDirection) {
    for (const glm::vec3 dir :
         {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0.3f, -0.8f, 0.5f), glm::vec3(0, -1, 0)}) {
        // No up vector is given, so the straight-down direction also covers the case where the
        // view is vertical.
        const glm::quat q = LookRotation(dir);
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(f, glm::normalize(dir)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(q * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);  // no roll
    }
}

TEST(Frustum, BoxesAndPointsAgainstAPerspectiveView) {
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    const Frustum f(proj);
    EXPECT_TRUE(f.Contains({0, 0, 50}));
    EXPECT_FALSE(f.Contains({0, 0, -1}));
    EXPECT_FALSE(f.Contains({0, 0, 101}));
    EXPECT_FALSE(f.Contains({60, 0, 50}));                       // 90 degrees: the side planes are at |x| = z
    // At z = 51 the plane is at x = 51, so the corner at x = 49 is inside. The next box starts at
    // x = 52 and ends at z = 51, so all of it is outside.
    EXPECT_TRUE(f.Intersects(Aabb{{49, -1, 49}, {52, 1, 51}}));  // straddles the right plane
    EXPECT_FALSE(f.Intersects(Aabb{{52, -1, 49}, {55, 1, 51}}));
    EXPECT_FALSE(f.Intersects(Aabb{}));  // empty
    // The centre is 1 past the far plane at 100, but a radius of 2 reaches back inside.
    EXPECT_TRUE(f.Intersects(glm::vec3(0, 0, 101), 2.0f));
}

// Culling decisions for one camera at the origin looking down +Z with a 60 m limit on layer 8.
struct CullCase {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    std::string name;
    int layer;
    glm::vec3 centre;
    bool spherical;
    CullResult expected;
};

class CullTable : public ::testing::TestWithParam<CullCase> {};

TEST_P(CullTable, LayerMaskDistanceAndFrustum) {
    World world;
    GameObject& o = world.CreateObject("camera");
    Camera& camera = o.AddComponent<Camera>();
    camera.farClip = 1000.0f;
    camera.cullingMask = kAllLayers & ~LayerBit(3);
    camera.SetLayerCullDistance(8, 60.0f);
    camera.layerCullSpherical = GetParam().spherical;
    const CullView view = CullView::FromCamera(camera, 16.0f / 9.0f);
    const CullCase& c = GetParam();
    // Each box is 2 m wide, so its faces lie 1 m from the centre. At z = 1005 it spans 1004 to
    // 1006, wholly past the far plane at 1000.
    EXPECT_EQ(Cull(view, c.layer, Aabb::FromCenterSize(c.centre, glm::vec3(2.0f))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CullTable,
    ::testing::Values(CullCase{"visible", 0, {0, 0, 50}, false, CullResult::Visible},
                      CullCase{"masked_layer", 3, {0, 0, 50}, false, CullResult::LayerMasked},
                      CullCase{"behind", 0, {0, 0, -50}, false, CullResult::OutsideFrustum},
                      CullCase{"beyond_far_plane", 0, {0, 0, 1005}, false, CullResult::OutsideFrustum},
                      CullCase{"no_limit_on_other_layers", 9, {0, 0, 900}, false, CullResult::Visible},
                      CullCase{"inside_layer_limit", 8, {0, 0, 55}, false, CullResult::Visible},
                      // The box reaches 1 m towards the camera: 60.5 - 1 is still inside the limit.
                      CullCase{"nearest_face_counts", 8, {0, 0, 60.5f}, false, CullResult::Visible},
                      CullCase{"beyond_layer_limit", 8, {0, 0, 70}, false, CullResult::BeyondLayerDistance},
                      // Off to the side: 50 m ahead but 45 m across. Planar distance is 49 (kept), the
                      // straight-line distance to the box is about 65.8 (culled when spherical).
                      CullCase{"planar_keeps_wide", 8, {45, 0, 50}, false, CullResult::Visible},
                      CullCase{
                          "spherical_culls_wide", 8, {45, 0, 50}, true, CullResult::BeyondLayerDistance}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hv
