/*
 * Drives the UI system with scripted touches and checks how buttons, toggles, sliders and scroll
 * lists react, and what reaches the draw list. The fixture registers the UI system with a world,
 * so advancing the world by a frame handles input, layout and drawing together. Tests run a frame
 * after building their widgets, so that rects are laid out before the first touch arrives. Touch
 * and Lift each replace the whole touch list and then advance one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"

namespace hv::ui {
namespace {

using Phase = InputState::Touch::Phase;

// A 1280x720 canvas (scale 1) with touch input routed through the UI system each frame.
struct WidgetFixture : ::testing::Test {
    World world;
    UiFrame frame;
    InputState input;
    // This and the next member hold pointers to frame and input, so they are declared after them
    // and destroyed first.
    ScopedInstance<UiFrame> frameInstance{&frame};
    ScopedInstance<InputState> inputInstance{&input};
    UiSystem ui;
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = &world.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
        world.AddSystem(&ui);
    }
    void TearDown() override {
        // Objects go while the system is still registered. The system is then removed because
        // world is declared before ui and so outlives it; world would otherwise keep a pointer to
        // a destroyed system.
        world.Clear();
        world.RemoveSystem(&ui);
    }
    template <class T = UiButton>
    T& AddWidget(const char* name, Rect r, GameObject* parent = nullptr, int depth = 0) {
        auto& object = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto& rect = object.AddComponent<UiRect>();
        // Both anchors sit on the parent's top-left corner, so the corners of r serve directly as
        // offsets from it, in pixels at scale 1.
        rect.placement = {{0, 0}, {0, 0}, r.min, r.max, {0.5f, 0.5f}};
        rect.depth = depth;
        object.AddComponent<UiImage>();
        return object.AddComponent<T>();
    }
    // Touch positions count from the bottom of the screen.
    void Touch(int id, glm::vec2 topLeftPoint, Phase phase) {
        // At most one finger is down at a time; a press lasts across calls because the same id is
        // passed again.
        input.touches().clear();
        // Flips y for the 720-high screen: a point 120 from the top is reported as 600 from the
        // bottom.
        input.touches().push_back({id, {topLeftPoint.x, 720.0f - topLeftPoint.y}, phase});
        world.Frame(1.0 / 60.0);
    }
    void Lift() {
        // The finger is gone without an Ended phase ever being reported.
        input.touches().clear();
        world.Frame(1.0 / 60.0);
    }
};

TEST_F(WidgetFixture, ButtonClicksOnReleaseOverIt) {
    auto& button = AddWidget("play", {{100, 100}, {300, 160}});
    int clicks = 0, presses = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    button.onPress.Subscribe([&] { ++presses; });
    world.Frame(1.0 / 60.0);  // first layout

    Touch(1, {150, 120}, Phase::Began);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button.state(), SelectState::Pressed);
    EXPECT_EQ(button.targetGraphic->stateTint, button.pressedTint);
    Touch(1, {150, 120}, Phase::Ended);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.state(), SelectState::Normal);

    // Dragging off before letting go is not a click.
    Touch(2, {150, 120}, Phase::Began);
    Touch(2, {500, 500}, Phase::Moved);
    EXPECT_EQ(button.state(), SelectState::Normal);
    Touch(2, {500, 500}, Phase::Ended);
    EXPECT_EQ(clicks, 1);

    // A finger that disappears without ending is a cancel.
    Touch(3, {150, 120}, Phase::Began);
    Lift();
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    Touch(4, {150, 120}, Phase::Began);
    Touch(4, {150, 120}, Phase::Ended);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetFixture, HigherDepthCoversAndBlocksWhatLiesBelow) {
    auto& below = AddWidget("below", {{100, 100}, {300, 300}});
    auto& popupPanel = world.CreateObject("popup", &canvas->transform());
    auto& panelRect = popupPanel.AddComponent<UiRect>();
    // The panel covers (0, 0) to (400, 400) and so encloses the button, which means the touch at
    // (150, 150) lies on both.
    panelRect.placement = {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {0.5f, 0.5f}};
    panelRect.depth = 10;
    popupPanel.AddComponent<UiImage>();  // a plain panel: no button, but it takes the pointer
    // Created after `below` in the hierarchy but drawn by depth: the popup draws last.
    int clicks = 0;
    below.onClick.Subscribe([&] { ++clicks; });
    world.Frame(1.0 / 60.0);
    // Both quads share one draw command. With four vertices each, index 4 is the first corner of
    // the second quad; the asserts keep that read in range.
    ASSERT_EQ(frame.drawList.commands.size(), 1u);
    ASSERT_EQ(frame.drawList.vertices.size(), 8u);
    EXPECT_EQ(frame.drawList.vertices[4].position, glm::vec2(0, 0));  // the panel's quad comes second

    Touch(1, {150, 150}, Phase::Began);
    Touch(1, {150, 150}, Phase::Ended);
    EXPECT_EQ(clicks, 0);
    popupPanel.SetActive(false);
    // Runs a frame with the panel inactive, so that the next touch no longer meets it.
    world.Frame(1.0 / 60.0);
    Touch(2, {150, 150}, Phase::Began);
    Touch(2, {150, 150}, Phase::Ended);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetFixture, ToggleFlipsAndShowsItsCheckmark) {
    auto& toggle = AddWidget<UiToggle>("sound", {{0, 0}, {50, 50}});
    auto& check = world.CreateObject("check", &toggle.transform());
    toggle.checkmark = &check;
    std::vector<bool> changes;
    toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(check.activeSelf());
    Touch(1, {25, 25}, Phase::Began);
    Touch(1, {25, 25}, Phase::Ended);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.activeSelf());
    // The second argument suppresses the notification, so the list below still holds only the
    // `true` from the tap.
    toggle.SetIsOn(false, false);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(WidgetFixture, SliderFollowsThePointerWithinItsRange) {
    auto& slider = AddWidget<UiSlider>("volume", {{100, 0}, {300, 20}});
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    world.Frame(1.0 / 60.0);
    // The slider runs from x = 100 to 300, so 150 is a quarter of the way: 0.25 * 10 = 2.5 before
    // rounding.
    Touch(1, {150, 10}, Phase::Began);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);  // 2.5 rounds to the nearest whole number away from zero
    Touch(1, {900, 10}, Phase::Moved);      // beyond the end clamps
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    // This point is left of the slider's rect, yet it still sets the value, because the press
    // began on the slider and it keeps following that finger.
    Touch(1, {0, 10}, Phase::Moved);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    Touch(1, {0, 10}, Phase::Ended);
}

TEST_F(WidgetFixture, ScrollListTakesOverADragThatStartsOnAnItemAndClipsIt) {
    auto& list = AddWidget<UiScrollList>("list", {{0, 0}, {200, 200}});
    auto& content = world.CreateObject("content", &list.transform());
    list.content = &content.AddComponent<UiRect>();
    list.spacing = 0;
    std::vector<UiButton*> items;
    // The items all ask for the same 100-high rect; stacking them one below another is the list's
    // job.
    for (int i = 0; i < 5; ++i) items.push_back(&AddWidget("item", {{0, 0}, {0, 100}}, &content));
    int clicks = 0;
    items[0]->onClick.Subscribe([&] { ++clicks; });
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(list.MaxScroll(), 300.0f);  // 5 items of 100 in a view of 200

    Touch(1, {100, 150}, Phase::Began);
    // The finger moves up by 100 pixels, which scrolls the content by the same 100 and turns the
    // press into a drag, so the release is no click.
    Touch(1, {100, 50}, Phase::Moved);
    Touch(1, {100, 50}, Phase::Ended);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(list.scrollOffset(), 100.0f);
    // Far past the end, so the offset stops at MaxScroll.
    list.SetScrollOffset(1000);
    EXPECT_FLOAT_EQ(list.scrollOffset(), 300.0f);

    // Lays the items out at the new offset. The first item's top is then at 0 - 300, above the
    // view, while its clip remains the list's own rect.
    world.Frame(1.0 / 60.0);
    auto* firstRect = items[0]->gameObject().GetComponent<UiRect>();
    EXPECT_FLOAT_EQ(firstRect->screenRect().min.y, -300.0f);
    EXPECT_EQ(firstRect->clipRect(), (Rect{{0, 0}, {200, 200}}));
}

TEST_F(WidgetFixture, HiddenScreensDrawNothing) {
    auto& button = AddWidget("b", {{0, 0}, {10, 10}});
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(frame.drawList.indices.empty());
    button.gameObject().SetActive(false);
    // The draw list must be rebuilt from active objects here; a quad left over from the first
    // frame would fail the check.
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(frame.drawList.indices.empty());
}

}  // namespace
}  // namespace hv::ui
