/*
 * Checks the quads that a UiDrawBuilder appends to a draw list owned by the test: where rotated
 * corners land, what the command records, and that quads which cannot be seen add no vertices.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_draw_builder.h"

namespace hv::ui {
namespace {

TEST(UiDrawBuilder, RotatedQuadTurnsClockwiseAboutItsCentre) {
    struct Case {
        float degrees;
        glm::vec2 firstCorner;  // where the rect's top-left corner lands
    };
    // A 20x20 square centred on (110, 60); screen y points down.
    const Case cases[] = {{0.0f, {100, 50}}, {90.0f, {120, 50}}, {180.0f, {120, 70}}, {-90.0f, {100, 70}}};
    for (const Case& c : cases) {
        UiDrawList list;
        UiDrawBuilder builder(list);
        // At 90 degrees the top-left corner starts at (-10, -10) from the centre. Turning
        // clockwise with y down maps (x, y) to (-y, x), giving (10, -10), which is (120, 50) on
        // screen.
        builder.AddRotatedQuad(Rect{{100, 50}, {120, 70}}, c.degrees, {0, 0}, {1, 1}, glm::vec4(1), 7);
        ASSERT_EQ(list.vertices.size(), 4u) << c.degrees;
        EXPECT_NEAR(list.vertices[0].position.x, c.firstCorner.x, 1e-3f) << c.degrees;
        EXPECT_NEAR(list.vertices[0].position.y, c.firstCorner.y, 1e-3f) << c.degrees;
        EXPECT_EQ(list.commands.back().texture, 7u);
        EXPECT_EQ(list.commands.back().indexCount, 6u);
    }
}

TEST(UiDrawBuilder, RotatedQuadOutsideTheClipOrInvisibleIsDropped) {
    UiDrawList list;
    UiDrawBuilder builder(list);
    builder.SetClip(Rect{{0, 0}, {50, 50}});
    builder.AddRotatedQuad(Rect{{100, 100}, {120, 120}}, 45.0f, {0, 0}, {1, 1}, glm::vec4(1), 1);
    // This one lies inside the clip, so only its zero alpha can get it dropped.
    builder.AddRotatedQuad(Rect{{10, 10}, {20, 20}}, 45.0f, {0, 0}, {1, 1}, glm::vec4(1, 1, 1, 0), 1);
    EXPECT_TRUE(list.vertices.empty());
}

}  // namespace
}  // namespace hv::ui
