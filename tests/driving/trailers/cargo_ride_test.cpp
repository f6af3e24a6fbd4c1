// Cargo on a coupled trailer through the driving a careful player does, and through a crash. The rig
// is a shipped truck on its own engine, so the deck vibrates and sways as it does on the map.
#include <cmath>

#include "driving/trailers/cargo_item.h"
#include "real_rig_fixture.h"

namespace hv::testing {
namespace {

struct CargoRide : ::testing::Test {
    // Metres (along the deck) the item farthest from its slot has moved.
    static float WorstShift(RealRig& rig) {
        float worst = 0.0f;
        for (GameObject* item : rig.Record().items) {
            if (item == nullptr || item->isDestroyed()) continue;
            worst = std::max(worst, item->GetComponent<driving::ParentOnEnter>()->DistanceFromSlot());
        }
        return worst;
    }
    static int Lashed(RealRig& rig) {
        int n = 0;
        for (GameObject* item : rig.Record().items)
            if (item != nullptr && !item->isDestroyed() &&
                item->GetComponent<driving::ParentOnEnter>()->IsLashed())
                ++n;
        return n;
    }
};

struct CargoCase {
    const char* name;
    const char* trailer;
    int layout;
};

struct CruiseWithCargo : CargoRide, ::testing::WithParamInterface<CargoCase> {};

// Two minutes at 10 m/s on gentle S-bends (about 0.1 g sideways), a few firm stops and pull-aways.
// Unlashed, stacked pallets creep along the vibrating deck and a few walk off the edge.
TEST_P(CruiseWithCargo, StaysInItsSlots) {
    RealRig rig(0, GetParam().trailer, {0.0f, 0.0f, -1500.0f});
    rig.Trailer().SpawnRegularTrailerItems(GetParam().layout);
    rig.Frames(30);
    rig.Couple();
    ASSERT_FALSE(HasFatalFailure());
    const int loaded = rig.Trailer().CountItemsOnTrailer();
    ASSERT_GT(loaded, 0);
    rig.Frames(120);
    EXPECT_EQ(Lashed(rig), loaded) << "every item is lashed once it rests in its slot";

    for (int f = 0; f < 60 * 150; ++f) {
        const float t = static_cast<float>(f) * RealRig::kFrame;
        const float steer = 0.1f * std::sin(t * 0.6f);
        const bool stopping = std::fmod(t, 50.0f) > 40.0f;  // ten seconds of braking to a stop
        if (stopping)
            rig.Drive(0.0f, rig.Speed() > 0.3f ? 0.6f : 0.0f, 0.0f);
        else
            rig.Hold(10.0f, steer);
        rig.Frames(1);
    }
    EXPECT_EQ(rig.Trailer().CountItemsOnTrailer(), loaded);
    EXPECT_EQ(Lashed(rig), loaded);
    EXPECT_LT(WorstShift(rig), 0.15f);
    EXPECT_NE(rig.hitch->SelfJoint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLoads, CruiseWithCargo,
    ::testing::Values(CargoCase{"StackedPallets", "flatbed", 1}, CargoCase{"Crates", "flatbed", 0},
                      CargoCase{"Barrels", "flatbed", 2}, CargoCase{"Logs", "log-trailer", 0},
                      CargoCase{"Pipes", "log-trailer", 1}, CargoCase{"Containers", "container-chassis", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A crash still shakes the load loose: from 10 m/s to a standstill in a few steps.
TEST_F(CargoRide, ACrashShakesTheLoadLoose) {
    RealRig rig(0, "flatbed");
    rig.Trailer().SpawnRegularTrailerItems(1);
    rig.Frames(30);
    rig.Couple();
    ASSERT_FALSE(HasFatalFailure());
    rig.Frames(120);
    for (int f = 0; f < 60 * 15; ++f) {
        rig.Hold(10.0f);
        rig.Frames(1);
    }
    ASSERT_GT(Lashed(rig), 0);
    for (int f = 0; f < 6; ++f) {
        rig.TruckBody().SetVelocity(rig.TruckBody().velocity() * 0.4f);
        rig.Trailer().Body()->SetVelocity(rig.Trailer().Body()->velocity() * 0.4f);
        rig.Frames(1);
    }
    EXPECT_EQ(Lashed(rig), 0);
    rig.Drive(0.0f, 1.0f);
    rig.Frames(180);
    EXPECT_GT(WorstShift(rig), 0.5f) << "the loose load slides on the deck";
}

}  // namespace
}  // namespace hv::testing
