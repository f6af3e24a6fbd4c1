#include <gtest/gtest.h>

#include "core/screens/icon_painter.h"

namespace hv::core {
namespace {

// Every icon has a visible shape that stays inside its square (nothing cut off at the edges), and the
// right hand is the left hand mirrored.
TEST(IconPainterTest, IconsAreVisibleAndUncut) {
    constexpr int n = 64;
    for (std::string_view name : IconNames()) {
        const ui::ShapeImage image = PaintIcon(name, n);
        ASSERT_EQ(image.width, n) << name;
        int inked = 0, edge = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int a = image.rgba[(y * n + x) * 4 + 3];
                if (a > 128) ++inked;
                if ((x == 0 || y == 0 || x == n - 1 || y == n - 1) && a > 64) ++edge;
            }
        EXPECT_GT(inked, n * n / 20) << name << " is nearly empty";
        EXPECT_EQ(edge, 0) << name << " touches the edge of its square";
    }
    const ui::ShapeImage left = PaintIcon("hand-left", n), right = PaintIcon("hand-right", n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_EQ(left.rgba[(y * n + x) * 4 + 3], right.rgba[(y * n + (n - 1 - x)) * 4 + 3]);
    EXPECT_EQ(PaintIcon("no-such-icon", n).width, 0);
    EXPECT_FALSE(HasIcon("no-such-icon"));
}

}  // namespace
}  // namespace hv::core
