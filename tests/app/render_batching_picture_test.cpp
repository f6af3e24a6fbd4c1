// The OpenGL renderer's batching seen in its pictures: a thing drawn alone (merged with the small things
// of its look into a mesh rebuilt each frame) and a crowd of a mesh first seen in the frame (instanced,
// uploaded mid-frame) both land where their transforms put them, and a batch's copies kept from frame to
// frame follow every change to it; the sky fills only what nothing covers, and the window shows what a
// screenshot shows. Skips where no GL context can be made.
#include <cstdlib>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/sdl/sdl_platform.h"
#include "offscreen_gl_scene.h"

namespace hv {
namespace {

class BatchingPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = gl_.Start(world_, test::OffscreenGlScene::Options{})) GTEST_SKIP() << *why;
    }
    void TearDown() override { gl_.Stop(world_); }
    // A glowing box: unlit colour, so the picture shows exactly where it is.
    GameObject& Box(const glm::vec3& at, const MeshPtr& mesh, const MaterialPtr& material) {
        GameObject& o = world_.CreateObject("box");
        o.transform().SetLocalPosition(at);
        o.AddComponent<MeshRenderer>(mesh, material);
        return o;
    }
    static MaterialPtr Glow(const glm::vec4& colour) {
        auto m = Material::Lit(colour);
        m->unlit = true;
        return m;
    }
    glm::ivec3 PixelAt(float fx, float fy) {
        Image image;
        EXPECT_TRUE(gl_.renderer->CaptureLastFrame(image));
        const std::uint8_t* p =
            image.Pixel(static_cast<int>(fx * image.width), static_cast<int>(fy * image.height));
        return {p[0], p[1], p[2]};
    }

    World world_;
    test::OffscreenGlScene gl_;
};

TEST_F(BatchingPicture, ThingsMergedOrInstancedInTheFrameTheyAppearLandWhereTheyArePlaced) {
    // A red box alone ahead of the camera: merged, so its mesh is uploaded again every frame.
    Box({0, 0, 10}, meshes::Box({2, 2, 2}), Glow({1, 0, 0, 1}));
    world_.Frame(1.0 / 60.0);
    world_.Frame(1.0 / 60.0);
    const glm::ivec3 centre = PixelAt(0.5f, 0.5f);
    EXPECT_GT(centre.x, 200) << "the merged box is not in the middle of the picture";
    EXPECT_LT(centre.y, 60);

    // Twenty green boxes of a mesh the renderer has never seen, in a row on the right: instanced, and
    // uploaded in the frame that draws them, after the red box's mesh.
    const MeshPtr cube = meshes::Box({0.5f, 0.5f, 0.5f});
    const MaterialPtr green = Glow({0, 1, 0, 1});
    for (int i = 0; i < 20; ++i) Box({3.0f, -2.0f + 0.2f * static_cast<float>(i), 10}, cube, green);
    world_.Frame(1.0 / 60.0);
    const glm::ivec3 right = PixelAt(0.5f + 3.0f / 10.0f / (2.0f * 0.577f * 16.0f / 9.0f), 0.5f);
    EXPECT_GT(right.y, 200) << "the new instanced boxes are not where they were put";
    EXPECT_GT(PixelAt(0.5f, 0.5f).x, 200) << "the merged box moved";
}

TEST_F(BatchingPicture, DrawDistanceCapsLimitTheEyeButNotAMapSeenFromAbove) {
    Box({0, 0, 10}, meshes::Box({2, 2, 2}), Glow({1, 0, 0, 1}));
    RenderSettings::Current().layerDrawDistanceCaps[0] = 5.0f;  // the box is 9 m ahead
    world_.Frame(1.0 / 60.0);
    EXPECT_LT(PixelAt(0.5f, 0.5f).x, 60) << "a capped layer was drawn beyond its distance";

    Camera& camera = *Camera::Main(world_);
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    world_.Frame(1.0 / 60.0);
    EXPECT_GT(PixelAt(0.5f, 0.5f).x, 200) << "the orthographic view lost a capped layer";
}

TEST_F(BatchingPicture, KeptCopiesOfABatchFollowEveryChangeToTheBatch) {
    // One copy ahead of the camera and one behind it, in another cell of the ground.
    GameObject& row = world_.CreateObject("row");
    auto& batch = row.AddComponent<InstancedMeshBatch>();
    batch.mesh = meshes::Box({2, 2, 2});
    const MaterialPtr paint = Glow({0, 1, 0, 1});
    batch.material = paint;
    batch.Add({0, 0, 10});
    batch.Add({0, 0, -90});
    world_.Frame(1.0 / 60.0);
    EXPECT_GT(PixelAt(0.5f, 0.5f).y, 200) << "the copy ahead is not drawn";

    // Edited in place and marked: the copy ahead moves out of sight.
    batch.instances[0].transform = glm::translate(glm::mat4(1.0f), glm::vec3(-60, 0, 10));
    batch.MarkChanged();
    world_.Frame(1.0 / 60.0);
    EXPECT_LT(PixelAt(0.5f, 0.5f).y, 60) << "an edited copy is still drawn where it was";

    batch.Add({0, 0, 10});
    world_.Frame(1.0 / 60.0);
    EXPECT_GT(PixelAt(0.5f, 0.5f).y, 200) << "an added copy is not drawn";

    paint->colour = {0, 0, 1, 1};
    world_.Frame(1.0 / 60.0);
    const glm::ivec3 recoloured = PixelAt(0.5f, 0.5f);
    EXPECT_GT(recoloured.z, 200) << "the material's new colour is not drawn";
    EXPECT_LT(recoloured.y, 60);

    // Turned round, the camera finds the copy behind it in the cell it had passed over.
    Camera& camera = *Camera::Main(world_);
    camera.farClip = 200.0f;
    camera.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    world_.Frame(1.0 / 60.0);
    EXPECT_GT(PixelAt(0.5f, 0.5f).z, 200) << "a copy in a cell first out of sight is not drawn";

    // The whole batch moved aside: nothing is left ahead.
    row.transform().SetLocalPosition({60, 0, 0});
    world_.Frame(1.0 / 60.0);
    EXPECT_LT(PixelAt(0.5f, 0.5f).z, 60) << "a moved batch's copies are drawn where it was";
}

TEST_F(BatchingPicture, TheSkyFillsOnlyWhatNothingOpaqueCovers) {
    Camera& camera = *Camera::Main(world_);
    camera.clearFlags = Camera::ClearFlags::Skybox;
    RenderSettings::Current().skyZenith = RenderSettings::Current().skyHorizon =
        RenderSettings::Current().skyGround = {0, 0, 1};
    // A flat layer of the ground writes no depth, and the sky must still not cover it.
    auto flat = Glow({1, 0, 0, 1});
    flat->depthWrite = false;
    Box({0, 0, 10}, meshes::Box({2, 2, 2}), flat);
    Box({3, 0, 10}, meshes::Box({2, 2, 2}), Glow({0, 1, 0, 1}));
    world_.Frame(1.0 / 60.0);
    const glm::ivec3 ground = PixelAt(0.5f, 0.5f),
                     solid = PixelAt(0.5f + 0.3f / (2.0f * 0.577f * 16.0f / 9.0f), 0.5f);
    const glm::ivec3 open = PixelAt(0.05f, 0.05f);
    EXPECT_GT(ground.x, 200) << "the sky covered a thing that writes no depth";
    EXPECT_LT(ground.z, 60);
    EXPECT_GT(solid.y, 200) << "the sky covered a solid thing";
    EXPECT_LT(solid.z, 60);
    EXPECT_GT(open.z, 200) << "no sky where nothing was drawn";
    EXPECT_LT(open.x + open.y, 60);
}

TEST_F(BatchingPicture, TheWindowShowsWhatAScreenshotShows) {
    // As the low preset draws: not multisampled and at three quarters of the window's size, so the
    // scene goes straight into the window.
    RenderSettings::Current().msaaSamples = 0;
    RenderSettings::Current().renderScale = 0.75f;
    Box({0, 0, 10}, meshes::Box({2, 2, 2}), Glow({1, 0, 0, 1}));
    // A green panel in the top-left corner, its clip cutting off its right half: the interface and its
    // clip are drawn into the window turned over, as the window's rows run bottom first.
    UiDrawList& ui = gl_.renderer->uiFrame().drawList;
    ui.Clear();
    const std::uint32_t green = 0xFF00FF00u;
    ui.vertices = {{{0, 0}, {0, 0}, green},
                   {{80, 0}, {1, 0}, green},
                   {{80, 45}, {1, 1}, green},
                   {{0, 45}, {0, 1}, green}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.commands.push_back({0, 0, 6, {0, 0, 40, 45}});
    world_.Frame(1.0 / 60.0);

    // Read before it is shown, while the window's picture is still there.
    const int w = 320, h = 180;
    std::vector<std::uint8_t> window(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    Image shot;
    ASSERT_TRUE(gl_.renderer->CaptureLastFrame(shot));
    ASSERT_EQ(shot.width, w);
    ASSERT_EQ(shot.height, h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                if (window[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4 + c] != shot.Pixel(x, y)[c])
                    ++differing;
    EXPECT_EQ(differing, 0) << "the window and the screenshot differ";
    EXPECT_GT(PixelAt(0.05f, 0.1f).y, 200) << "the panel is not in the top-left corner";
    EXPECT_LT(PixelAt(0.2f, 0.1f).y, 60) << "the panel's clip was not kept";
    EXPECT_GT(PixelAt(0.5f, 0.5f).x, 200) << "the scene is not under the interface";
}

}  // namespace
}  // namespace hv
