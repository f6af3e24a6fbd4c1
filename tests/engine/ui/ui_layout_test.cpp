/*
 * Checks how anchored rects become screen rects on several screen shapes, and how scale,
 * translation and alpha pass from parent to child. The fixture builds a canvas with a safe-area
 * rect below it, and tests hang their own rects under that. Show stores a screen size and safe
 * area in the frame and runs one layout pass, so screen rects and the canvas scale are read only
 * after it. The scale and rect formulas are also called directly.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace hv::ui {
namespace {

struct Screen {
    const char* name;
    glm::ivec2 size;
    glm::vec4 safeArea;  // x, y, w, h
};

// 16:9, 4:3 and a 21:9 phone with a notch inset on both long sides.
const Screen kScreens[] = {
    {"16:9", {1920, 1080}, {0, 0, 1920, 1080}},
    {"4:3", {1024, 768}, {0, 0, 1024, 768}},
    {"21:9", {2520, 1080}, {120, 0, 2280, 1040}},
};

struct LayoutFixture : ::testing::Test {
    World world;
    UiFrame frame;
    // Holds a pointer to frame, so it is declared after it and destroyed before it.
    ScopedInstance<UiFrame> frameInstance{&frame};
    UiSystem ui;
    GameObject* canvas = nullptr;
    GameObject* safe = nullptr;

    void SetUp() override {
        canvas = &world.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
        safe = &world.CreateObject("safe", &canvas->transform());
        auto& rect = safe->AddComponent<UiRect>();
        rect.placement = RectPlacement::Fill();
        rect.fitSafeArea = true;
    }
    UiRect& Add(const char* name, const RectPlacement& placement, GameObject* parent = nullptr) {
        // Without an explicit parent the object goes under `safe`, so its anchors refer to the
        // safe area and not to the whole screen.
        auto& object = world.CreateObject(name, &(parent ? parent : safe)->transform());
        auto& rect = object.AddComponent<UiRect>();
        rect.placement = placement;
        return rect;
    }
    void Show(const Screen& s) {
        frame.SetScreenSize(s.size);
        frame.safeArea = s.safeArea;
        ui.Layout(world);
    }
};

TEST_F(LayoutFixture, AnchorsHoldTheirCornersOnEveryAspect) {
    // The last two arguments are the size and the margin in canvas units. The margin counts inward
    // from the anchored corner, so the same positive values work at the top right and at the
    // bottom left.
    UiRect& topRight = Add("pause", RectPlacement::At(Anchor::TopRight, {100, 50}, {10, 20}));
    UiRect& bottomLeft = Add("wheel", RectPlacement::At(Anchor::BottomLeft, {200, 200}, {16, 16}));
    UiRect& centre = Add("popup", RectPlacement::At(Anchor::Center, {400, 300}));
    // The anchors span the parent's full width along its top edge, so the offsets add nothing to
    // the width and set a height of 64 units.
    UiRect& bar = Add("bar", RectPlacement{{0, 0}, {1, 0}, {0, 0}, {0, 64}});
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        Show(s);
        const float k = canvas->GetComponent<UiCanvas>()->scale();
        // Turns position and size into two corners: the 21:9 entry becomes (120, 0) to (2400,
        // 1040), which leaves 120 pixels free on each side and 40 at the bottom.
        const Rect area{{s.safeArea.x, s.safeArea.y},
                        {s.safeArea.x + s.safeArea.z, s.safeArea.y + s.safeArea.w}};
        EXPECT_EQ(safe->GetComponent<UiRect>()->screenRect(), area);

        EXPECT_FLOAT_EQ(topRight.screenRect().max.x, area.max.x - 10 * k);
        EXPECT_FLOAT_EQ(topRight.screenRect().min.y, area.min.y + 20 * k);
        EXPECT_NEAR(topRight.screenRect().size().x, 100 * k, 1e-3);

        EXPECT_FLOAT_EQ(bottomLeft.screenRect().min.x, area.min.x + 16 * k);
        EXPECT_FLOAT_EQ(bottomLeft.screenRect().max.y, area.max.y - 16 * k);

        EXPECT_NEAR(centre.screenRect().center().x, area.center().x, 1e-3);
        EXPECT_NEAR(centre.screenRect().center().y, area.center().y, 1e-3);
        EXPECT_NEAR(centre.screenRect().size().y, 300 * k, 1e-3);

        EXPECT_FLOAT_EQ(bar.screenRect().min.x, area.min.x);  // stretches across the safe width
        EXPECT_FLOAT_EQ(bar.screenRect().max.x, area.max.x);
        EXPECT_NEAR(bar.screenRect().size().y, 64 * k, 1e-3);
    }
}

TEST_F(LayoutFixture, ScaleFollowsResolutionFromTheReferenceSize) {
    Show(kScreens[0]);
    EXPECT_FLOAT_EQ(canvas->GetComponent<UiCanvas>()->scale(), 1.5f);  // 1920x1080 from 1280x720
    // Width-matched and height-matched canvases bracket the blended one on a non-16:9 screen.
    EXPECT_FLOAT_EQ(CanvasScale({1024, 768}, {1280, 720}, 0.0f), 0.8f);
    EXPECT_FLOAT_EQ(CanvasScale({1024, 768}, {1280, 720}, 1.0f), 768.0f / 720.0f);
    const float blended = CanvasScale({1024, 768}, {1280, 720}, 0.5f);
    EXPECT_GT(blended, 0.8f);
    EXPECT_LT(blended, 768.0f / 720.0f);
    EXPECT_FLOAT_EQ(CanvasScale({0, 0}, {1280, 720}, 0.5f), 1.0f);  // a minimised window
}

TEST_F(LayoutFixture, ChildrenFollowParentScaleTranslationAndAlpha) {
    UiRect& panel = Add("panel", RectPlacement::At(Anchor::TopLeft, {200, 100}));
    UiRect& child = Add("child", RectPlacement::Fill(10), &panel.gameObject());
    // With the pivot in the top-left corner, scaling grows the panel only right and down: 200x100
    // becomes 400x200, and the translation then moves it 5 to the right.
    panel.placement.pivot = {0, 0};
    panel.scale = {2, 2};
    panel.translation = {5, 0};
    panel.alpha = 0.5f;
    child.alpha = 0.5f;
    // The screen equals the reference size, so the canvas scale is 1 and the numbers below are
    // plain pixels.
    Show({"ref", {1280, 720}, {0, 0, 1280, 720}});
    EXPECT_EQ(panel.screenRect(), (Rect{{5, 0}, {405, 200}}));
    // The child's inset of 10 is doubled by the panel's scale, so each edge lies 20 inside the
    // panel: 5 + 20 = 25 on the left, 405 - 20 = 385 on the right.
    EXPECT_EQ(child.screenRect(), (Rect{{25, 20}, {385, 180}}));
    EXPECT_FLOAT_EQ(child.drawAlpha(), 0.25f);
}

TEST(RectPlacement, OversizedOffsetsCollapseInsteadOfTurningInsideOut) {
    // Insets of 80 on a side of 100 would put the left edge at 80 and the right one at 20; the
    // size must stop at zero and not become -60.
    const Rect r = ResolveRect({{0, 0}, {100, 100}}, RectPlacement::Fill(80), 1.0f);
    EXPECT_EQ(r.size(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace hv::ui
