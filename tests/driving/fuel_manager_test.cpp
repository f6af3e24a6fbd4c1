/*
 * Covers the tank and its gauge. Draining to zero sets off a chain: the out-of-fuel screen is
 * shown, time stops, the game is paused, one refuel is counted and the tank is filled again. The
 * other tests check the read-outs, the minimum fill, a change of tank size and the distance a tank
 * lasts.
 */
#include <gtest/gtest.h>

#include "driving_fixture.h"

namespace hv::driving {
namespace {

using test::DrivingScene;

// The drains are applied in order to a 5-mile tank that starts at `start`; `ranDry` says whether
// they set off the out-of-fuel chain.
struct DrainCase {
    const char* name;
    float start;
    std::vector<float> drains;
    float expectedFuel;
    bool ranDry;
};

class FuelDrain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(FuelDrain, DrainsByMagnitudeAndRefillsBehindTheOutOfFuelScreen) {
    const DrainCase& c = GetParam();
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    FuelManager& fuel = scene.fuel();
    ASSERT_FLOAT_EQ(fuel.maxFuel, 5.0f);
    fuel.SetFuel(c.start);
    for (float d : c.drains) fuel.DrainFuel(d);
    EXPECT_NEAR(fuel.RemainingFuel(), c.expectedFuel, 1e-4f);
    // Comparing two booleans checks both directions: the screen must also stay away when the tank
    // did not run dry.
    EXPECT_EQ(scene.screens.lastShown == core::ScreenType::OutOfFuel, c.ranDry);
    EXPECT_EQ(scene.world.time().timeScale == 0.0f, c.ranDry);
    EXPECT_EQ(scene.game->Pacing().RefuelCount(), c.ranDry ? 1 : 0);
    EXPECT_EQ(scene.game->Flow().IsPaused(), c.ranDry);
}

// In the overshoot row 0.1 - 0.3 falls below zero, and the refill gives a full 5.0 without
// carrying the 0.2 over. A tank that is already empty has no crossing, so it brings up no screen
// and no refill.
INSTANTIATE_TEST_SUITE_P(
    Cases, FuelDrain,
    ::testing::Values(DrainCase{"PartDrain", 5.0f, {1.0f, 1.5f}, 2.5f, false},
                      DrainCase{"NegativeAmountStillDrains", 5.0f, {-2.0f}, 3.0f, false},
                      DrainCase{"FiveMilesEmptyTheTankAndItIsFullAgain", 5.0f, {2.5f, 2.5f}, 5.0f, true},
                      DrainCase{"OvershootOnTheCrossingFrame", 0.1f, {0.3f}, 5.0f, true},
                      DrainCase{"EmptyTankIgnoresDrains", 0.0f, {1.0f}, 0.0f, false},
                      DrainCase{
                          "NaNStepIsIgnored", 4.0f, {std::numeric_limits<float>::quiet_NaN()}, 4.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FuelGauge, NeedleAndBarFollowTheTank) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    FuelManager& fuel = scene.fuel();
    struct Row {
        float fuel, fill, needle;
    };
    // The needle sweeps 148 degrees up from -36, so half a tank gives -36 + 0.5 * 148 = 38.
    for (const Row r : {Row{5.0f, 1.0f, 112.0f}, Row{0.0f, 0.0f, -36.0f}, Row{2.5f, 0.5f, 38.0f}}) {
        fuel.SetFuel(r.fuel);
        EXPECT_FLOAT_EQ(fuel.FuelbarFill(), r.fill);
        EXPECT_FLOAT_EQ(fuel.NeedleDegrees(), r.needle);
    }
}

TEST(FuelGauge, MinFuelRaisesOnlyALowTankToAQuarter) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    FuelManager& fuel = scene.fuel();
    struct Row {
        float before, after;
    };
    // A quarter of 5 is 1.25. A tank at or above that is left as it is.
    for (const Row r : {Row{4.0f, 4.0f}, Row{1.25f, 1.25f}, Row{1.0f, 1.25f}, Row{0.1f, 1.25f}}) {
        fuel.SetFuel(r.before);
        scene.cash().SetMinFuel();  // the game manager reaches it through the cash seam
        EXPECT_FLOAT_EQ(fuel.RemainingFuel(), r.after) << r.before;
    }
}

TEST(FuelGauge, ATruckWithABiggerTankKeepsTheShareLeftAndABrokenSizeIsRefused) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    FuelManager& fuel = scene.fuel();
    fuel.SetFuel(2.5f);
    fuel.SetTankSize(60.0f);
    // 2.5 of 5 is half a tank, so half of 60 is left.
    EXPECT_FLOAT_EQ(fuel.RemainingFuel(), 30.0f);
    fuel.SetTankSize(-1.0f);
    fuel.SetTankSize(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(fuel.maxFuel, 60.0f);
}

TEST(FuelGauge, DrivingFiveMilesOnTheOdometerEmptiesTheTankOnce) {
    DrivingScene scene({test::Truck("Starter", 0, 0)});
    // 60 mph for 300 s of one-second frames is exactly five miles.
    scene.vehicles().TickDriving(0.0f);
    auto* handler = scene.vehicles().GetActiveVehicleData()->carScript;
    ASSERT_NE(handler, nullptr);
    int dryFrames = 0;
    for (int i = 0; i < 300; ++i) {
        scene.fuel().DrainFuel(60.0f / 3600.0f);
        // lastShown keeps its value after the screen appears, so the zero check is what preserves
        // the first dry frame.
        if (scene.screens.lastShown == core::ScreenType::OutOfFuel && dryFrames == 0) dryFrames = i + 1;
    }
    // Each step drains a sixtieth of a mile, and 300 steps make 5. Expecting exactly 300 leaves no
    // room for rounding to move the crossing by a frame.
    EXPECT_EQ(dryFrames, 300);
    EXPECT_FLOAT_EQ(scene.fuel().RemainingFuel(), 5.0f);
}

}  // namespace
}  // namespace hv::driving
