// The HUD's minimum-distance rule: a widget closer to another than the margin moves just clear of it,
// one farther away stays, and one that has grown since its first layout goes back where it was.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "hud/layout/adjust_at_min_distance.h"

namespace hv::hud {
namespace {

using ui::Rect;

TEST(MinDistanceShift, EachSideKeepsTheMarginFromTheFacingEdge) {
    const Rect target{{100, 100}, {200, 200}};
    struct Case {
        Sides side;
        Rect self;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {Sides::Left, {{190, 120}, {260, 140}}, {20, 0}},    // overlaps: out to the right edge + 10
        {Sides::Left, {{210, 120}, {260, 140}}, {0, 0}},     // exactly at the margin: held there
        {Sides::Left, {{260, 120}, {300, 140}}, {0, 0}},     // farther: not moved
        {Sides::Right, {{40, 120}, {95, 140}}, {-5, 0}},     // its right side to 90
        {Sides::Top, {{120, 150}, {140, 260}}, {0, 60}},     // below the target
        {Sides::Bottom, {{120, 20}, {140, 100}}, {0, -10}},  // above it
        {Sides::Bottom, {{120, 20}, {140, 80}}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 shift = MinDistanceShift(c.side, c.self, target, 10.0f);
        EXPECT_FLOAT_EQ(shift.x, c.shift.x) << static_cast<int>(c.side) << " " << c.self.min.x;
        EXPECT_FLOAT_EQ(shift.y, c.shift.y) << static_cast<int>(c.side) << " " << c.self.min.y;
    }
}

}  // namespace
}  // namespace hv::hud
