// The OpenGL renderer checked from outside: the game binary draws fixed scenes offscreen and the tests
// read its screenshots. Where no GL context can be made (no Mesa, no EGL) the binary falls back to the
// headless platform, says so, and these tests skip.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/render/image.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// Screenshots and the runs' data folders go when the test binary ends.
const std::filesystem::path& Scratch() {
    static const test::TempDir dir("picture");
    return dir.path();
}

GameRun RunGame(const std::string& environment, const std::string& args) {
    const std::string command = environment + " SDL_VIDEODRIVER=offscreen " HAULVANE_BINARY " --data-dir " +
                                (Scratch() / "data").string() + " " + args + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool NoGl(const GameRun& run) {
    return run.output.find("No OpenGL context could be made") != std::string::npos;
}

glm::ivec3 At(const Image& img, int x, int y) {
    const std::uint8_t* p = img.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

int Luma(glm::ivec3 c) {
    return (c.x * 299 + c.y * 587 + c.z * 114) / 1000;
}

class AxesPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(AxesPicture, PlusXIsRightPlusYIsUpShadowsFallAndRenderTexturesKeepTheirOrientation) {
    const auto shot = Scratch() / (std::string("axes") + (GetParam()[0] ? "_es" : "") + ".png");
    const GameRun run =
        RunGame(GetParam(), "--headless --demo axes --frames 3 --screenshot " + shot.string());
    if (NoGl(run)) GTEST_SKIP() << "no OpenGL context here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto img = LoadPng(shot);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);

    // Boxes 4 m off the axis at 12 m, 60 degree vertical field of view: 208 pixels from the centre.
    const glm::ivec3 right = At(*img, 848, 360), up = At(*img, 640, 152), left = At(*img, 432, 360),
                     down = At(*img, 640, 568);
    EXPECT_GT(right.x, 180) << "red box right of centre";
    EXPECT_LT(right.y, 60);
    EXPECT_GT(up.y, 180) << "green box above centre";
    EXPECT_LT(up.x, 60);
    EXPECT_GT(left.z, 180) << "blue box left of centre";
    EXPECT_LT(left.x, 60);
    EXPECT_GT(Luma(down), 180) << "white box below centre";

    // The sun shines along (0.3, 0, 1): the middle box's shadow lands 3 m to its right on the wall.
    const int shadowed = Luma(At(*img, 702, 360)), lit = Luma(At(*img, 578, 360));
    EXPECT_LT(shadowed * 4, lit * 3) << "shadow " << shadowed << " vs lit wall " << lit;
    // The middle box has a negative scale; its sunlit front must show, not its dark back faces.
    const int mirroredFront = Luma(At(*img, 640, 360));
    EXPECT_GT(mirroredFront * 4, lit * 3) << "mirrored box " << mirroredFront << " vs lit wall " << lit;

    // The render texture of the same view, drawn by the interface pass in the 256×144 corner.
    const glm::ivec3 cornerRight = At(*img, 170, 72), cornerUp = At(*img, 128, 30),
                     cornerLeft = At(*img, 86, 72);
    EXPECT_GT(cornerRight.x, 150);
    EXPECT_LT(cornerRight.y, 90);
    EXPECT_GT(cornerUp.y, 150);
    EXPECT_LT(cornerUp.x, 90);
    EXPECT_GT(cornerLeft.z, 150);
    EXPECT_LT(cornerLeft.x, 90);
}

// Desktop OpenGL 3.3 core, and OpenGL ES 3.0 (the shaders' ES path).
INSTANTIATE_TEST_SUITE_P(Contexts, AxesPicture, ::testing::Values("", "HAULVANE_GLES=1"),
                         [](const auto& info) {
                             return info.param[0] ? std::string("gles") : std::string("desktop");
                         });

TEST(RenderDemo, HundredsOfCarsTakeAFewDrawCallsAndTheButtonReacts) {
    const auto shot = Scratch() / "render_demo.png";
    const GameRun run = RunGame("", "--headless --demo render --frames 40 --screenshot " + shot.string());
    if (NoGl(run)) GTEST_SKIP() << "no OpenGL context here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch cars, calls;
    ASSERT_TRUE(std::regex_search(run.output, cars, std::regex(R"((\d+) cars)"))) << run.output;
    ASSERT_TRUE(std::regex_search(
        run.output, calls, std::regex(R"(last frame (\d+) draw calls \((\d+) shadow, (\d+) interface\))")))
        << run.output;
    EXPECT_GE(std::stoi(cars[1]), 300);
    // Each car is six renderers; instancing draws all of them, the scenery, the sky, the map camera's
    // picture and the post pass in well under a hundred calls.
    EXPECT_LT(std::stoi(calls[1]), 100);
    ASSERT_TRUE(std::filesystem::exists(shot));
    const auto img = LoadPng(shot);
    ASSERT_TRUE(img);
    // The button (bottom-left) turns green once the demo has pressed it.
    const glm::ivec3 button = At(*img, 60, 668);
    EXPECT_GT(button.y, button.z) << "button colour " << button.x << "," << button.y << "," << button.z;
}

TEST(Platform, NoRenderFallsBackToHeadlessAndSaysThereIsNoPicture) {
    const auto shot = Scratch() / "none.png";
    const GameRun run =
        RunGame("", "--headless --no-render --demo axes --frames 2 --screenshot " + shot.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_NE(run.output.find("No screenshot"), std::string::npos) << run.output;
}

TEST(Platform, UnknownDemoIsAnError) {
    const GameRun run = RunGame("", "--headless --no-render --demo nonsense --frames 1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("the demos are"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace hv
