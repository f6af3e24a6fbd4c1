// The render statistics a drawn run prints with --render-stats, and the draw-call budget of map 1's
// busiest views: the spawn point behind the truck with the whole interface up, and the town and the
// ring road in traffic.
#include <cstdlib>
#include <regex>
#include <string>

#include "run_game_binary.h"

namespace hv::test {
namespace {

struct Stats {
    long drawCalls = -1, shadowDrawCalls = -1, uiDrawCalls = -1, triangles = -1, instances = -1;
};

// The one JSON line, read field by field (the keys are the interface's).
bool ParseStats(const std::string& out, Stats& s) {
    const std::regex line(
        R"re(\{"draw_calls":(\d+),"shadow_draw_calls":(\d+),"ui_draw_calls":(\d+),"triangles":(\d+),"instances":(\d+)\})re");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return false;
    s = {std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5])};
    return true;
}

bool NoGl(const RunResult& run) {
    return run.err.find("No OpenGL context could be made") != std::string::npos;
}

TEST(RenderStats, MapOneDrawsItsBusiestViewsInAtMostAHundredAndFiftyCalls) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const TempDir data("render-stats");
    const struct {
        const char* view;
        std::string args;
        bool interface;
    } views[] = {
        {"spawn point, chase camera", "--map 1 --frames 90", true},
        {"downtown in traffic", "--map 1 --camera-at downtown", false},
        {"ring road at dusk in traffic", "--map 1 --camera-at ring-road", false},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        // The full picture, as a machine with a graphics driver gets it, so the shadow pass counts too.
        const RunResult run =
            RunGame(v.args + " --graphics high --render-stats --data-dir " + (data / "d").string());
        if (NoGl(run)) GTEST_SKIP() << "no OpenGL context here";
        ASSERT_EQ(run.exitCode, 0);
        Stats s;
        ASSERT_TRUE(ParseStats(run.out, s)) << run.out;
        EXPECT_LE(s.drawCalls, 150);
        EXPECT_GT(s.shadowDrawCalls, 0);
        EXPECT_LE(s.shadowDrawCalls + s.uiDrawCalls, s.drawCalls);
        EXPECT_EQ(s.uiDrawCalls > 0, v.interface);
        EXPECT_GT(s.triangles, 10000);
        EXPECT_GT(s.instances, 100);
    }
}

TEST(RenderStats, TheLowPresetDrawsNoShadowsAndABadPresetIsRefused) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const TempDir data("render-stats-low");
    const RunResult low = RunGame("--map 1 --camera-at downtown --graphics low --render-stats --data-dir " +
                                  (data / "d").string());
    if (NoGl(low)) GTEST_SKIP() << "no OpenGL context here";
    Stats s;
    ASSERT_TRUE(ParseStats(low.out, s)) << low.out;
    EXPECT_EQ(s.shadowDrawCalls, 0);
    EXPECT_GT(s.drawCalls, 0);

    const RunResult bad = RunGame("--map 1 --graphics ultra --frames 1 --data-dir " + (data / "d").string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--graphics must be low or high"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace hv::test
