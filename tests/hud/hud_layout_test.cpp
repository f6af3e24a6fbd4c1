/*
 * Checks how the HUD layout is read and where the widgets built from it land on screen. The first
 * two tests parse layout text and compare the result with the built-in defaults, collecting
 * complaints in a list of problems. The other two build a HUD with AddHud, run a UI layout pass
 * and compare screen rectangles. For those the UiFrame must be installed as the current instance,
 * with its size and safe area set, before Layout runs, and rectangles must be read again after
 * each pass.
 */
#include <gtest/gtest.h>

#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "hud/hud_scene.h"
#include "hud/layout/hud_layout.h"
#include "hud/messages/radio_message_manager.h"

namespace hv::hud {
namespace {

TEST(HudLayout, ShippedFileReadsWithoutProblems) {
    std::vector<std::string> problems;
    const HudLayout layout =
        LoadHudLayout(std::filesystem::path(HAULVANE_CONTENT_DIR) / "hud" / "hud_layout.json", &problems);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const std::string& name : HudLayout::WidgetNames()) EXPECT_TRUE(layout.widgets.count(name)) << name;
}

TEST(HudLayout, BrokenValuesFallBackOneByOne) {
    std::vector<std::string> problems;
    const HudLayout layout = ParseHudLayout(
        R"({"widgets": {"notice": {"anchor": "Middle", "size": [600, 88]}, "radioPanel": {"size": [-1, 5]},
            "mystery": {}}, "speedometer": {"minSpeed": 3, "maxSpeed": 3}, "fontSizes": {"notice": "big"}})",
        "test.json", &problems);
    // One problem for each fault: the unknown anchor, the negative size, the unknown widget, the
    // speed range with equal ends and the font size given as text.
    EXPECT_EQ(problems.size(), 5u);
    const HudLayout defaults = HudLayout::Defaults();
    EXPECT_EQ(layout.Widget("notice").anchor, defaults.Widget("notice").anchor);
    EXPECT_EQ(layout.Widget("radioPanel").size, defaults.Widget("radioPanel").size);
    EXPECT_EQ(layout.speedometer.maxSpeed, defaults.speedometer.maxSpeed);
    EXPECT_EQ(layout.FontSize("notice"), defaults.FontSize("notice"));

    problems.clear();
    // Text that is not JSON at all yields a single problem, not one for each missing value.
    ParseHudLayout("{ not json", "test.json", &problems);
    EXPECT_EQ(problems.size(), 1u);
}

// The driving widgets must not cover each other on the common screen shapes.
TEST(HudLayout, DrivingWidgetsDoNotOverlapAtCommonAspects) {
    World world;
    HudOptions options;
    options.contentDir = HAULVANE_CONTENT_DIR;
    const HudObjects hud = AddHud(world, options);
    // Switched on by hand so that the layout is checked with the radio message panel showing.
    hud.radio->container->SetActive(true);
    ui::UiSystem ui;
    UiFrame frame;
    // Declared after the frame, so it stops being the current instance before the frame is
    // destroyed.
    ScopedInstance<UiFrame> frameScope(&frame);
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(3840, 2160), glm::ivec2(1024, 768),
                            glm::ivec2(2560, 1080), glm::ivec2(1600, 1200)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        frame.SetScreenSize(size);
        // The safe area is the whole screen, so no inset shifts the widgets and the bounds checks
        // below can use the plain screen size.
        frame.safeArea = {0.0f, 0.0f, float(size.x), float(size.y)};
        ui.Layout(world);
        std::vector<std::pair<std::string, ui::Rect>> rects;
        // Takes the direct children of the in-game root; each one needs a UiRect, since the
        // pointer is used unchecked.
        for (Transform* child : hud.ingameRoot->transform().children())
            rects.push_back(
                {child->gameObject().name(), child->gameObject().GetComponent<ui::UiRect>()->screenRect()});
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const ui::Rect& a = rects[i].second;
            EXPECT_GE(a.min.x, 0.0f) << rects[i].first;
            EXPECT_GE(a.min.y, 0.0f) << rects[i].first;
            EXPECT_LE(a.max.x, float(size.x)) << rects[i].first;
            EXPECT_LE(a.max.y, float(size.y)) << rects[i].first;
            // Starting after i compares each pair once and no widget with itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const ui::Rect& b = rects[j].second;
                // Strict comparisons let neighbours share an edge: x ranges 0 to 100 and 100 to
                // 200 do not overlap, because 100 < 100 is false.
                const bool overlap =
                    a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
                EXPECT_FALSE(overlap) << rects[i].first << " and " << rects[j].first;
            }
        }
    }
}

// Over the in-game screen the HUD's radio ring sits on the screen's own radio button, also when a top
// banner has pushed the screen's buttons down (it once stayed behind and covered the top bar).
TEST(HudLayout, RadioRingFollowsTheScreensRadioButton) {
    World world;
    core::ScreenManager& screens = core::BuildInterface(world, core::LoadScreensLogged(HAULVANE_CONTENT_DIR));
    GameObject* ingame = screens.screenObj[static_cast<std::size_t>(core::ScreenType::Ingame)];
    ASSERT_NE(ingame, nullptr);
    ingame->SetActive(true);
    HudOptions options;
    options.contentDir = HAULVANE_CONTENT_DIR;
    // Hangs the HUD under the screen's own object, which is what gives the ring a screen button to
    // follow.
    options.ingameParent = &ingame->transform();
    const HudObjects hud = AddHud(world, options);
    GameObject* slot = core::FindWidget(*ingame, "radio");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(hud.radioButton, nullptr);
    ui::UiSystem ui;
    UiFrame frame;
    ScopedInstance<UiFrame> frameScope(&frame);
    frame.SetScreenSize({1280, 720});
    frame.safeArea = {0.0f, 0.0f, 1280.0f, 720.0f};
    // The plain case has to come first: the container is moved down and not moved back, so the
    // second pass sees the shifted buttons.
    for (const bool bannerOnTop : {false, true}) {
        SCOPED_TRACE(bannerOnTop ? "banner on top" : "no banner");
        if (bannerOnTop) screens.MoveTopContainerDown();
        ui.Layout(world);
        const ui::Rect ring = hud.radioButton->gameObject().GetComponent<ui::UiRect>()->screenRect();
        const ui::Rect button = slot->GetComponent<ui::UiRect>()->screenRect();
        // All four edges are compared, so a ring of the wrong size fails as well as one in the
        // wrong place; half a pixel allows for rounding.
        EXPECT_NEAR(ring.min.x, button.min.x, 0.5f);
        EXPECT_NEAR(ring.min.y, button.min.y, 0.5f);
        EXPECT_NEAR(ring.max.x, button.max.x, 0.5f);
        EXPECT_NEAR(ring.max.y, button.max.y, 0.5f);
    }
}

}  // namespace
}  // namespace hv::hud
