/*
 * Checks pictures, textures and glTF models with no graphics context. Gradient makes pixels whose
 * channels vary by position, and the PNG tests push them through memory or a temporary file and
 * compare bytes. TextureRegistry and UiFrame are reached through a process-wide Instance() that is
 * set only while a HeadlessRenderSystem lives, so tests that need texture ids create one first.
 * The glTF tests load a small fixture, check the mirrored axes and the material, then turn the
 * model into objects in a World.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/headless_render_system.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_loader.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

std::filesystem::path Fixture(const char* name) {
    // Not __FILE__: a compiler cache may hand the compiler a relative source path.
    return std::filesystem::path(HAULVANE_TESTS_DIR) / "engine" / "render" / "data" / name;
}

// The folder is a function-local static, made on the first call and shared by the later ones, so
// two tests that use the same name would meet each other's file.
std::filesystem::path TempFile(const char* name) {
    static const test::TempDir dir("render");  // removed when the test binary ends
    return dir / name;
}

// Every channel follows its own rule, so swapped channels, swapped rows or a lost alpha all show
// up as differing bytes.
Image Gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.Pixel(x, y);
            // Dividing by at least 1 keeps a picture one pixel wide or high from dividing by zero.
            // At width 37 the last column gives 36 * 255 / 36 = 255.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1));
            // The mask wraps large sums into a byte: at (36, 20) 252 + 260 = 512 becomes 0.
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
            // Alpha is mostly below 255, 199 at (36, 20) for instance, so an encoder that drops or
            // forces alpha would fail the comparison.
            p[3] = static_cast<std::uint8_t>(255 - (x + y) % 256);
        }
    return img;
}

TEST(Png, EncodeDecodeRoundTripKeepsEveryByteAndTheRowOrder) {
    const Image original = Gradient(37, 21);  // odd sizes: no row padding assumptions
    const auto bytes = EncodePng(original);
    ASSERT_TRUE(bytes);
    const auto decoded = DecodePng(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 21);
    EXPECT_EQ(decoded->rgba, original.rgba);
    // Green grows with y, so row 20 of 21 holds 20 * 255 / 20 = 255. Had the rows been turned
    // over, it would hold 0.
    EXPECT_EQ(decoded->Pixel(0, 20)[1], 255);  // the last row is the bottom one
}

TEST(Png, FileRoundTripAndFailures) {
    const auto file = TempFile("roundtrip.png");
    const Image original = Gradient(16, 8);
    ASSERT_TRUE(SavePng(file, original));
    const auto loaded = LoadPng(file);
    // Removed before the ASSERT, which returns from the test on failure and would skip any
    // clean-up after it.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, original.rgba);

    EXPECT_FALSE(LoadPng(TempFile("missing.png")));
    // Begins like a PNG signature and then departs from it, so matching the first four bytes must
    // not be enough to be accepted.
    const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodePng(garbage));
    // A default-made Image has no pixels to write, and the encoder reports that as a failure
    // instead of returning an empty file.
    EXPECT_FALSE(EncodePng(Image{}));
}

TEST(Image, FlipVerticallySwapsRows) {
    Image img = Gradient(3, 4);
    // Twelve bytes are one row of 3 pixels at 4 bytes each. The row is copied first because the
    // flip changes the image in place.
    const std::vector<std::uint8_t> topRow(img.Pixel(0, 0), img.Pixel(0, 0) + 12);
    img.FlipVertically();
    EXPECT_EQ(std::vector<std::uint8_t>(img.Pixel(0, 3), img.Pixel(0, 3) + 12), topRow);
}

TEST(HeadlessRenderSystem, ProvidesTexturesAndTheUiFrameWhileItLives) {
    // Holds only while no other render system is alive in the process. The inner block then ends
    // the system's life early so that the return to null can be checked too.
    EXPECT_EQ(TextureRegistry::Instance(), nullptr);
    {
        HeadlessRenderSystem system({800, 600});
        ASSERT_NE(TextureRegistry::Instance(), nullptr);
        ASSERT_NE(UiFrame::Instance(), nullptr);
        EXPECT_EQ(UiFrame::Instance()->screenSize, glm::ivec2(800, 600));

        const auto file = TempFile("texture.png");
        ASSERT_TRUE(SavePng(file, Gradient(12, 5)));
        const std::uint32_t id = LoadTexture(file);
        // With the file gone, the sizes below can only come from what the registry kept at
        // loading.
        std::filesystem::remove(file);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(TextureRegistry::Instance()->SizeOf(id).width, 12);
        EXPECT_EQ(TextureRegistry::Instance()->SizeOf(id).height, 5);

        RenderTexture rt(256, 128);
        EXPECT_NE(rt.textureId(), 0u);
        rt.Resize(64, 32);
        EXPECT_EQ(TextureRegistry::Instance()->SizeOf(rt.textureId()).width, 64);
        // Read after Resize, so the test does not depend on whether resizing keeps the old id.
        const std::uint32_t rtId = rt.textureId();
        {
            RenderTexture gone(8, 8);
            // Three are alive: the loaded picture, rt and gone. Resizing rt left no extra texture
            // behind.
            EXPECT_EQ(system.textures().LiveCount(), 3u);
        }
        // The destructor of gone gave back its own texture only, and rt still answers with its
        // resized height.
        EXPECT_EQ(system.textures().LiveCount(), 2u);
        EXPECT_EQ(TextureRegistry::Instance()->SizeOf(rtId).height, 32);
    }
    EXPECT_EQ(TextureRegistry::Instance(), nullptr);
    EXPECT_EQ(UiFrame::Instance(), nullptr);
    RenderTexture orphan(4, 4);  // no registry: nothing to draw into, but no crash
    EXPECT_EQ(orphan.textureId(), 0u);
}

TEST(UiFrame, SizeVersionBumpsOnlyOnChange) {
    UiFrame frame;
    const auto v = frame.sizeVersion;
    frame.SetScreenSize({1280, 720});
    // A new frame already has this size, so setting it again must not look like a change to code
    // that watches the version.
    EXPECT_EQ(frame.sizeVersion, v);
    frame.SetScreenSize({1920, 1080}, 2.0f);
    // Size and scale changed in one call count as one step, and the safe area is reset to the
    // whole new screen.
    EXPECT_EQ(frame.sizeVersion, v + 1);
    EXPECT_EQ(frame.safeArea, glm::vec4(0, 0, 1920, 1080));
    EXPECT_EQ(frame.pixelsPerPoint, 2.0f);
}

TEST(Gltf, LoadsTheSignpostInEngineAxes) {
    // Needed for the material's texture to get a non-zero id. Declared before the model, it is
    // also destroyed after it.
    HeadlessRenderSystem system({640, 480});
    const auto model = LoadGltf(Fixture("signpost.gltf"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes.size(), 2u);
    ASSERT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->nodes[0].name, "Sign");
    EXPECT_EQ(model->nodes[0].children, std::vector<int>{1});
    EXPECT_EQ(model->nodes[1].parent, 0);
    // glTF's +X is the model's left; ours is its right: X is mirrored.
    EXPECT_EQ(model->nodes[0].position, glm::vec3(-2, 0, 0));
    // A quarter turn about +Y in glTF stays a quarter turn with its sense reversed: the child's front
    // (+Z) turns towards -X in ours as it turned towards +X in glTF.
    const glm::vec3 childForward = model->nodes[1].rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(childForward.x, -1.0f, 1e-5f);

    ASSERT_EQ(model->meshes.size(), 1u);
    ASSERT_EQ(model->meshes[0].size(), 1u);
    const Mesh& quad = *model->meshes[0][0].mesh;
    ASSERT_EQ(quad.VertexCount(), 4u);
    EXPECT_EQ(quad.positions[1], glm::vec3(-1, 0, 0));
    EXPECT_EQ(quad.normals[0], glm::vec3(0, 0, 1));
    EXPECT_EQ(quad.uvs[3], glm::vec2(0, 0));
    // The triangles still face their normals after the mirror.
    for (std::size_t i = 0; i < quad.indices.size(); i += 3) {
        const glm::vec3 a = quad.positions[quad.indices[i]], b = quad.positions[quad.indices[i + 1]],
                        c = quad.positions[quad.indices[i + 2]];
        // Mirroring one axis reverses the winding, so this product would turn negative if the
        // loader negated X without also reversing the index order.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), quad.normals[quad.indices[i]]), 0.0f);
    }

    const Material& paint = *model->meshes[0][0].material;
    EXPECT_EQ(paint.name, "paint");
    EXPECT_EQ(paint.colour, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(paint.emissive, glm::vec3(0, 0, 1));
    EXPECT_TRUE(paint.doubleSided);
    ASSERT_NE(paint.texture, 0u);
    EXPECT_EQ(system.textures().SizeOf(paint.texture).width, 2);
    EXPECT_EQ(model->textures.size(), 1u);

    // Root space bounds: the sign spans x -3..-2, the plate sits 1 up, turned a quarter.
    const Aabb b = model->Bounds();
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
}

TEST(Gltf, InstantiatesObjectsWithRenderersOnTheParentsLayer) {
    // No render system is alive here: geometry and nodes load without a texture registry.
    const auto model = LoadGltf(Fixture("signpost.gltf"));
    ASSERT_TRUE(model);
    World world;
    GameObject& parent = world.CreateObject("scenery");
    // Set before instantiating, because the new objects take their layer from the parent at that
    // point.
    parent.SetLayer(9);
    GameObject& root = InstantiateModel(world, *model, "signpost", &parent.transform());
    EXPECT_EQ(root.layer(), 9);
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 2u);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->gameObject().layer(), 9);
    // The sign's (-2, 0, 0) plus the plate's step of 1 up, under a parent left at the origin.
    EXPECT_EQ(renderers[1]->transform().position(), glm::vec3(-2, 1, 0));
    const Aabb bounds = renderers[0]->WorldBounds();
    EXPECT_NEAR(bounds.min.x, -3.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.x, -2.0f, 1e-5f);
}

TEST(Gltf, MissingOrBrokenFilesLoadNothing) {
    EXPECT_FALSE(LoadGltf(Fixture("no_such_model.gltf")));
    const auto broken = TempFile("broken.gltf");
    {
        std::ofstream out(broken);
        // Well-formed JSON, but POSITION names accessor 7 and the file defines no accessors. The
        // block closes the stream, so the text is on disk before it is loaded.
        out << R"({"asset": {"version": "2.0"}, "meshes": [ {"primitives": [ {"attributes": {"POSITION": 7}} ]} ]})";
    }
    const auto model = LoadGltf(broken);
    std::filesystem::remove(broken);
    // Either refused by the parser or loaded without the unreadable primitive; never a crash.
    if (model) {
        // The mesh keeps its place in the list and only its primitive is dropped.
        ASSERT_EQ(model->meshes.size(), 1u);
        EXPECT_TRUE(model->meshes[0].empty());
    }
}

}  // namespace
}  // namespace hv
