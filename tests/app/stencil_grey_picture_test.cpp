// The stencil black-and-white effect in the GL renderer's pictures: things on the effect's colour layers
// keep their colour, everything else (the sky included) turns grey, in both forms and on desktop GL and
// GLES. Skips where no such context can be made.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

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

constexpr int kTruckLayer = 11;

using Form = StencilGreyEffect::Form;

class StencilGreyPicture : public ::testing::TestWithParam<std::tuple<bool, Form>> {
protected:
    void SetUp() override {
        test::OffscreenGlScene::Options options;
        options.gles = std::get<0>(GetParam());
        options.onlyThatFlavour = true;
        options.background = {0.1f, 0.3f, 0.9f, 1};  // a blue sky, grey under the effect
        const auto why = gl_.Start(world_, options);
        if (why) GTEST_SKIP() << *why;
    }
    void TearDown() override { gl_.Stop(world_); }
    void Box(const glm::vec3& at, const glm::vec4& colour, int layer) {
        GameObject& o = world_.CreateObject("box");
        o.SetLayer(layer);
        o.transform().SetLocalPosition(at);
        auto m = Material::Lit(colour);
        m->unlit = true;
        o.AddComponent<MeshRenderer>(meshes::Box({2, 2, 2}), m);
    }
    glm::ivec3 PixelAt(const Image& image, float fx, float fy) {
        const std::uint8_t* p =
            image.Pixel(static_cast<int>(fx * image.width), static_cast<int>(fy * image.height));
        return {p[0], p[1], p[2]};
    }
    static bool Grey(glm::ivec3 c) { return std::abs(c.x - c.y) <= 3 && std::abs(c.y - c.z) <= 3; }

    World world_;
    test::OffscreenGlScene gl_;
};

TEST_P(StencilGreyPicture, MarkedThingsStayInColourAndTheRestTurnsGrey) {
    Box({-2.5f, 0, 10}, {1, 0, 0, 1}, kTruckLayer);  // the truck: red, left of centre
    Box({2.5f, 0, 10}, {0, 1, 0, 1}, 0);             // scenery: green, right of centre
    auto effect = std::make_shared<StencilGreyEffect>();
    effect->form = std::get<1>(GetParam());
    effect->colourLayers = LayerMask{1} << kTruckLayer;
    gl_.camera->stencilGrey = effect;
    for (int i = 0; i < 3; ++i)
        world_.Frame(1.0 / 60.0);  // the command list is replayed after its first frame
    Image image;
    ASSERT_TRUE(gl_.renderer->CaptureLastFrame(image));
    const glm::ivec3 truck = PixelAt(image, 0.5f - 2.5f / 10.0f / (2.0f * 0.577f * 16.0f / 9.0f), 0.5f);
    const glm::ivec3 scenery = PixelAt(image, 0.5f + 2.5f / 10.0f / (2.0f * 0.577f * 16.0f / 9.0f), 0.5f);
    const glm::ivec3 sky = PixelAt(image, 0.5f, 0.05f);
    EXPECT_GT(truck.x, 200) << "the marked box lost its colour";
    EXPECT_LT(truck.y, 40);
    EXPECT_TRUE(Grey(scenery)) << scenery.x << "," << scenery.y << "," << scenery.z;
    EXPECT_GT(scenery.x, 80) << "the green box should be a mid grey";
    EXPECT_TRUE(Grey(sky)) << sky.x << "," << sky.y << "," << sky.z;
    // HAULVANE_PICTURE_DIR keeps the picture (the one in docs/controls was taken so).
    if (const char* dir = std::getenv("HAULVANE_PICTURE_DIR")) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        SavePng(std::filesystem::path(dir) / ("stencil_grey_" + name + ".png"), image);
    }

    // Switched off, the picture is in colour again.
    effect->enabled = false;
    world_.Frame(1.0 / 60.0);
    ASSERT_TRUE(gl_.renderer->CaptureLastFrame(image));
    const glm::ivec3 green = PixelAt(image, 0.5f + 2.5f / 10.0f / (2.0f * 0.577f * 16.0f / 9.0f), 0.5f);
    EXPECT_GT(green.y, 200);
    EXPECT_LT(green.x, 40);
}

INSTANTIATE_TEST_SUITE_P(GlAndGles, StencilGreyPicture,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Form::CommandList, Form::Direct)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Gles" : "Gl") +
                                    (std::get<1>(info.param) == Form::CommandList ? "CommandList" : "Direct");
                         });

}  // namespace
}  // namespace hv
