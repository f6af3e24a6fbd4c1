// What `--autoplay` accepts, and that anything else is refused with a reason instead of playing
// something else.
#include <gtest/gtest.h>

#include "app/app_options.h"
#include "app/autopilot/autoplay_options.h"

namespace hv::app {
namespace {

// Feeds option strings to ParseAutoplay and checks the AppOptions fields it fills. Accepted
// strings are parsed one after another into the same object, so a later parse has to replace what
// an earlier one set. Refused strings get a fresh object, which must keep its defaults.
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
    // The string gave no minutes, so this is the default length.
    EXPECT_DOUBLE_EQ(o.chaosMinutes, 2.0);

    // Zero is a valid seed, though zero deliveries and zero minutes are refused.
    ASSERT_TRUE(ParseAutoplay("chaos=0,minutes=0.5", o, error)) << error;
    EXPECT_EQ(o.chaosSeed, 0u);
    EXPECT_DOUBLE_EQ(o.chaosMinutes, 0.5);
}

TEST(AutoplayOptions, TouchControlsWithTheHandAndTheAdPaths) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplay("deliveries=2,controls=wheel,left-handed", o, error)) << error;
    EXPECT_EQ(o.autoplayDeliveries, 2);
    EXPECT_EQ(o.autoplayControls, "wheel");
    EXPECT_TRUE(o.autoplayLeftHanded);
    ASSERT_TRUE(ParseAutoplay("deliveries=1,x5,controls=tilt", o, error)) << error;
    EXPECT_TRUE(o.autoplayX5);
    EXPECT_EQ(o.autoplayControls, "tilt");
    // The earlier parse set this flag in the same object, so the new string must clear it.
    EXPECT_FALSE(o.autoplayLeftHanded);
    // In order: an empty control name, an unknown one, a hand without controls, an unknown word
    // after a valid one, and a trailing comma.
    for (const char* bad :
         {"deliveries=1,controls=", "deliveries=1,controls=joystick", "deliveries=1,left-handed",
          "deliveries=1,x5,refuel", "deliveries=1,controls=tilt,"}) {
        AppOptions refused;
        EXPECT_FALSE(ParseAutoplay(bad, refused, error)) << bad;
        EXPECT_EQ(refused.autoplayMode, AutoplayMode::None) << bad;
    }
}

TEST(AutoplayOptions, RatingStarsFromOneToFive) {
    AppOptions o;
    std::string error;
    // The controls after the rating must still be read.
    ASSERT_TRUE(ParseAutoplay("deliveries=1,rate=4,controls=wheel", o, error)) << error;
    EXPECT_EQ(o.autoplayRateStars, 4);
    EXPECT_EQ(o.autoplayControls, "wheel");
    // 0 and 6 lie just outside the range.
    for (const char* bad :
         {"deliveries=1,rate=0", "deliveries=1,rate=6", "deliveries=1,rate=", "deliveries=1,rate=x"}) {
        AppOptions refused;
        EXPECT_FALSE(ParseAutoplay(bad, refused, error)) << bad;
        EXPECT_EQ(refused.autoplayRateStars, 0) << bad;
    }
}

TEST(AutoplayOptions, RefusesWhatItCannotPlay) {
    // A comparison such as nan <= 0 is false, so nan needs its own case beside zero and negative
    // minutes.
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
