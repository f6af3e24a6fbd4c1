// The wrap-around at a map's edge moves the whole rig: truck, coupled trailer and its load, keeping
// their speeds and their places on each other.
#include "core/game/rig_shift.h"
#include "core/game/ground_probe.h"
#include "engine/physics/layers.h"
#include "support/fakes/fake_vehicle_manager.h"
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct RigShiftTest : TrailerFixture {
    hv::test::FakeVehicle seam;  // the fixture's box truck as the game manager sees a truck
    static constexpr glm::vec3 kShift{-4496.0f, 0.0f, 0.0f};  // across a wrapping map
    void SetUp() override {
        seam.transform = &truck->transform();
        seam.trailer = &Trailer();
        // The same flat ground on the far side.
        auto& far = world.CreateObject("Far ground").AddComponent<BoxCollider>();
        far.SetSize({400.0f, 1.0f, 400.0f});
        far.SetCenter(kShift + glm::vec3(0.0f, -0.5f, 0.0f));
    }
};

TEST_F(RigShiftTest, TheLoadCrossesTheEdgeWithItsTrailer) {
    Couple();
    const int loaded = Trailer().CountItemsOnTrailer();
    ASSERT_GT(loaded, 0);
    // Rolling at 6 m/s when it reaches the edge.
    for (int f = 1; f <= 120; ++f) {
        truckBody->SetVelocity(truck->transform().forward() * (6.0f * static_cast<float>(f) / 120.0f));
        Frames(1);
    }
    std::vector<glm::vec3> before;
    for (GameObject* item : Record().items) before.push_back(item->transform().position());
    const glm::vec3 trailerBefore = Trailer().transform().position();
    const glm::vec3 truckBefore = truck->transform().position();
    const float trailerSpeed = glm::length(Trailer().Body()->velocity());

    core::ShiftRig(seam, kShift);
    EXPECT_EQ(truck->transform().position(), truckBefore + kShift);
    EXPECT_EQ(Trailer().transform().position(), trailerBefore + kShift);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Record().items[i]->transform().position(), before[i] + kShift) << "item " << i;

    // It arrives moving as it left, and drives on in one piece with its load.
    Frames(1);
    EXPECT_NEAR(glm::length(Trailer().Body()->velocity()), trailerSpeed, 0.5f);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    for (int f = 0; f < 120; ++f) {
        truckBody->SetVelocity(truck->transform().forward() * 6.0f);
        Frames(1);
    }
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_LT(KingpinGap(), 0.3f);
    EXPECT_EQ(Trailer().CountItemsOnTrailer(), loaded);
}

TEST_F(RigShiftTest, ABrokenOffTrailerStaysBehind) {
    Couple();
    Frames(10);
    Yank();
    Frames(2);
    ASSERT_TRUE(Trailer().IsTrailerBroken());
    const glm::vec3 at = Trailer().transform().position();
    core::ShiftRig(seam, kShift);
    EXPECT_EQ(Trailer().transform().position(), at);
}

// The far side of the edge lies higher or lower than the near side: the rig lands on the ground
// there, keeping its height above the ground, instead of sinking into a rise or dropping onto a dip.
struct RigLandsAcrossTheEdge : RigShiftTest, ::testing::WithParamInterface<float> {
    static constexpr int kTerrain = 13;
    std::string before{LayerNames::Name(kTerrain)};
    void SetUp() override {
        RigShiftTest::SetUp();
        LayerNames::Set(kTerrain, "Terrain");
        world.Find("Ground")->SetLayer(kTerrain);
        world.Find("Far ground")->SetActive(false);  // the flat far side makes way for the row's own
    }
    void TearDown() override { LayerNames::Set(kTerrain, before); }
};

TEST_P(RigLandsAcrossTheEdge, OnTheGroundThereWithItsTrailer) {
    const float rise = GetParam();
    GameObject& far = world.CreateObject("Far ground of another height");
    far.SetLayer(kTerrain);
    auto& box = far.AddComponent<BoxCollider>();
    box.SetSize({400.0f, 1.0f, 400.0f});
    box.SetCenter(kShift + glm::vec3(0.0f, rise - 0.5f, 0.0f));
    Couple();
    Frames(30);
    ASSERT_NE(hitch->SelfJoint(), nullptr);
    const float truckHeight = truck->transform().position().y;
    const float trailerHeight = Trailer().transform().position().y;

    const glm::vec3 shift = core::LandOnGround(*physics, truck->transform().position(), kShift);
    EXPECT_NEAR(shift.y, rise, 0.01f);
    core::ShiftRig(seam, shift);
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        // Never sunk into the ground nor dropping onto it on the way.
        ASSERT_NEAR(truck->transform().position().y, truckHeight + rise, 0.05f) << "frame " << f;
        ASSERT_NEAR(Trailer().transform().position().y, trailerHeight + rise, 0.05f) << "frame " << f;
    }
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_EQ(breaks, 0);
}

INSTANTIATE_TEST_SUITE_P(HigherAndLower, RigLandsAcrossTheEdge, ::testing::Values(2.5f, -3.0f));

TEST_F(RigShiftTest, WithoutGroundAcrossTheEdgeTheShiftKeepsItsHeight) {
    LayerNames::Set(13, "Terrain");
    world.Find("Ground")->SetLayer(13);
    EXPECT_EQ(core::LandOnGround(*physics, truck->transform().position(), kShift), kShift)
        << "the far ground is on no layer wheels drive on";
    LayerNames::ResetToDefaults();
}

}  // namespace
}  // namespace hv::testing
