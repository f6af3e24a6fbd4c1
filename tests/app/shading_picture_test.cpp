// The OpenGL renderer's colour curves seen in its pictures: the gamma curves are fitted from square roots
// rather than pow(), and a camera without shadows or point lights is drawn by a shader without them, so
// both shaders must still turn a colour into the pixel the exact curves give. Skips where no GL context
// can be made.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/sdl/sdl_platform.h"
#include "offscreen_gl_scene.h"

namespace hv {
namespace {

// The pixel the exact curves give for a linear colour: the filmic curve, then c^(1/2.2).
int ExpectedLevel(float linear) {
    const float c = linear;
    const float mapped =
        std::clamp((c * (2.51f * c + 0.03f)) / (c * (2.43f * c + 0.59f) + 0.14f), 0.0f, 1.0f);
    return static_cast<int>(std::lround(255.0f * std::pow(mapped, 1.0f / 2.2f)));
}

class ShadingPicture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        test::OffscreenGlScene::Options options;
        options.msaaSamples = 0;
        if (const auto why = gl_.Start(world_, options)) GTEST_SKIP() << *why;
    }
    void TearDown() override { gl_.Stop(world_); }

    World world_;
    test::OffscreenGlScene gl_;
};

TEST_P(ShadingPicture, UnlitColoursComeOutAsTheExactCurvesGiveThem) {
    const bool pointLight = GetParam();
    if (pointLight) {
        // A lamp in view makes the renderer use its full shader (unlit surfaces ignore the light).
        GameObject& lamp = world_.CreateObject("lamp");
        lamp.transform().SetLocalPosition({0, 0, 5});
        lamp.AddComponent<Light>().range = 20.0f;
    }
    // From the darkest shades the curves are fitted to, through mid-tones, to brighter than white.
    const float colours[] = {0.004f, 0.02f, 0.1f, 0.3f, 0.6f, 1.0f, 3.0f};
    constexpr int kCount = static_cast<int>(std::size(colours));
    const MeshPtr box = meshes::Box({1.6f, 1.6f, 1.6f});
    for (int i = 0; i < kCount; ++i) {
        auto material = Material::Lit({colours[i], colours[i], colours[i], 1.0f});
        material->unlit = true;
        GameObject& o = world_.CreateObject("swatch");
        o.transform().SetLocalPosition({(static_cast<float>(i) - (kCount - 1) / 2.0f) * 2.0f, 0.0f, 12.0f});
        o.AddComponent<MeshRenderer>(box, material);
    }
    for (int f = 0; f < 3; ++f) {
        world_.Frame(1.0 / 60.0);
        gl_.platform->Present();
    }
    Image image;
    ASSERT_TRUE(gl_.renderer->CaptureLastFrame(image));
    // Where each swatch's centre lands: 2 m apart at 12 m under a 60 degree view, 180 pixels high.
    const float pixelsPerMetre = 90.0f / (12.0f * std::tan(glm::radians(30.0f)));
    for (int i = 0; i < kCount; ++i) {
        const float x = 160.0f + (static_cast<float>(i) - (kCount - 1) / 2.0f) * 2.0f * pixelsPerMetre;
        const std::uint8_t* p = image.Pixel(static_cast<int>(x), 90);
        EXPECT_NEAR(p[0], ExpectedLevel(colours[i]), 2) << "colour " << colours[i];
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndFullShader, ShadingPicture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithAPointLight" : "Plain"; });

}  // namespace
}  // namespace hv
