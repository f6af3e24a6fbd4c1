/*
 * Builds the shipped interface once and lays out each known screen at four window sizes, then
 * checks the geometry that results. For each pairing the frame size is set first, then the screen
 * is shown alone, its optional offers are switched on, and the layout runs. Only after that does a
 * recursive walk gather the rectangles that count. Those are checked against the screen edges,
 * against each other and, for labels, against a smallest pixel size. Failure messages name the
 * widget, the screen and the size.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"

namespace hv::core {
namespace {

using ui::Rect;

// The object belongs to the world and is only pointed at; the rectangle is a copy of one layout's
// result, so the list is rebuilt after each layout.
struct Placed {
    GameObject* object;
    Rect rect;
};

// The walk starts at the parent, so a button does not count as being inside itself.
bool InsideButton(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<ui::UiButton>() != nullptr) return true;
    return false;
}

// Compares by address and starts above b, so an object is not its own ancestor.
bool IsAncestor(const GameObject& a, const GameObject& b) {
    for (const Transform* t = b.transform().parent(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// What the player reads or taps: buttons, texts and icons outside buttons.
void CollectVisible(GameObject& o, std::vector<Placed>& out) {
    if (!o.activeSelf()) return;
    const auto* rect = o.GetComponent<ui::UiRect>();
    const auto* label = o.GetComponent<ui::UiLabel>();
    const auto* image = o.GetComponent<ui::UiImage>();
    const bool button = o.GetComponent<ui::UiButton>() != nullptr;
    const bool text = label != nullptr && !label->text().empty() && !InsideButton(o);
    // Leaves out images with no real sprite (width of 1 or less), those that catch taps, and drop
    // shadows, which lie under other widgets on purpose.
    const bool icon = image != nullptr && image->sprite.size.x > 1.0f && !image->raycastTarget &&
                      !InsideButton(o) && o.name() != "shadow";
    if (rect != nullptr && (button || text || icon)) out.push_back({&o, rect->screenRect()});
    // A button counts as one box: its caption and icon lie within it and would otherwise be
    // reported as overlaps.
    if (button) return;
    for (Transform* child : o.transform().children()) CollectVisible(child->gameObject(), out);
}

float OverlapArea(const Rect& a, const Rect& b) {
    // The clamp to zero must come before the multiplication. Boxes (0,0)-(10,10) and (8,9)-(20,20)
    // share 2 x 1 = 2, but for boxes set apart diagonally the extents might be -3 and -4, whose
    // product would pass for an overlap of 12.
    const glm::vec2 size = glm::max(glm::min(a.max, b.max) - glm::max(a.min, b.min), glm::vec2(0.0f));
    return size.x * size.y;
}

// Every shipped screen at three aspect ratios (and 4K): nothing the player reads or taps overlaps
// anything else, everything stays on the screen, and the smallest text stays readable.
TEST(ScreenLayoutTest, ShippedScreensFitWithoutOverlapsAtEveryAspect) {
    const std::vector<glm::ivec2> sizes{{1280, 720}, {1024, 768}, {2560, 1080}, {3840, 2160}};
    World world;
    UiFrame frame;
    ScopedInstance<UiFrame> frameInstance(&frame);
    ui::UiSystem system;
    ScreenManager& screens = BuildInterface(world, LoadScreensLogged(HAULVANE_CONTENT_DIR));
    for (const glm::ivec2 size : sizes) {
        frame.SetScreenSize(size);
        for (const ScreenInfo& info : AllScreens()) {
            if (info.type == ScreenType::Unknown) continue;
            screens.SetScreen(info.type, true);
            GameObject* screen = screens.screenObj[static_cast<std::size_t>(info.type)];
            // Switched on by hand because the walk skips inactive objects; screens without such a
            // widget give null and are passed over.
            for (const char* offer : {"reward_button", "reward5x_button"})
                if (GameObject* o = FindWidget(*screen, offer)) o->SetActive(true);
            // Has to follow the size, screen and offer changes, since the rectangles read below
            // come from this pass.
            system.Layout(world);
            std::vector<Placed> placed;
            CollectVisible(*screen, placed);
            const std::string where = fmt::format("{} at {}x{}", info.name, size.x, size.y);
            // With an empty list the loops below would check nothing and the screen would pass.
            ASSERT_FALSE(placed.empty()) << where;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const Rect& r = placed[i].rect;
                // Half a pixel of slack absorbs rounding: at 1280 wide a right edge of 1280.4
                // passes and 1281 fails.
                EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= size.x + 0.5f &&
                            r.max.y <= size.y + 0.5f)
                    << placed[i].object->name() << " leaves the screen on " << where;
                for (std::size_t j = i + 1; j < placed.size(); ++j) {
                    if (IsAncestor(*placed[i].object, *placed[j].object) ||
                        IsAncestor(*placed[j].object, *placed[i].object))
                        continue;
                    // Less than one square pixel is let through, so neighbours that merely touch
                    // do not fail: a sliver of 0.5 x 1.5 is 0.75 and passes.
                    EXPECT_LT(OverlapArea(r, placed[j].rect), 1.0f)
                        << placed[i].object->name() << " overlaps " << placed[j].object->name() << " on "
                        << where;
                }
                if (const auto* label = placed[i].object->GetComponent<ui::UiLabel>()) {
                    // Font size is in canvas units, so 28 at a scale of 0.5 is exactly the 14
                    // pixels required. The rectangle cannot be null here, as only objects that
                    // have one were collected.
                    const float pixels =
                        label->fontSize * placed[i].object->GetComponent<ui::UiRect>()->canvasScale();
                    EXPECT_GE(pixels, 14.0f)
                        << placed[i].object->name() << " is too small to read on " << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace hv::core
