// What `--autoplay` accepts, and that anything else is refused with a reason instead of playing
// something else.
#include <gtest/gtest.h>

#include "app/app_options.h"
#include "app/autopilot/autoplay_options.h"

namespace hv::app {
namespace {

TEST(AutoplayOptions, EachModeWithItsValues) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplay("deliveries=10", o, error)) << error;
    EXPECT_EQ(o.autoplayMode, AutoplayMode::Deliveries);
    EXPECT_EQ(o.autoplayDeliveries, 10);

    ASSERT_TRUE(ParseAutoplay("tour", o, error)) << error;
    EXPECT_EQ(o.autoplayMode, AutoplayMode::Tour);

    ASSERT_TRUE(ParseAutoplay("chaos=7", o, error)) << error;
    EXPECT_EQ(o.autoplayMode, AutoplayMode::Chaos);
    EXPECT_EQ(o.chaosSeed, 7u);
    EXPECT_DOUBLE_EQ(o.chaosMinutes, 2.0);

    ASSERT_TRUE(ParseAutoplay("chaos=0,minutes=0.5", o, error)) << error;
    EXPECT_EQ(o.chaosSeed, 0u);
    EXPECT_DOUBLE_EQ(o.chaosMinutes, 0.5);
}

TEST(AutoplayOptions, RefusesWhatItCannotPlay) {
    for (const char* value : {"", "deliveries=0", "deliveries=-1", "deliveries=x", "tours", "chaos", "chaos=",
                              "chaos=-3", "chaos=1,minutes=0", "chaos=1,minutes=-2", "chaos=1,minutes=nan",
                              "chaos=1,minutes=", "chaos=1,seconds=5", "chaos=1,minutes=2,extra"}) {
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseAutoplay(value, o, error)) << value;
        EXPECT_FALSE(error.empty()) << value;
        EXPECT_EQ(o.autoplayMode, AutoplayMode::None) << value;
    }
}

}  // namespace
}  // namespace hv::app
