// What a trailer does to the truck's power: it lends the truck its pulling limits while coupled, a
// break costs a share of them until the trailer is coupled again, and letting the trailer go in any
// way gives the truck back exactly its own drive force and top speed.
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct TrailerPowerTest : TrailerFixture {
    static constexpr float kOwnForce = 12000.0f, kOwnSpeed = 86.4f;   // the fixture truck's own
    static constexpr float kPullForce = 8000.0f, kPullSpeed = 80.0f;  // a trailer's default limits

    void ExpectPower(float force, float speed, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FLOAT_EQ(truckController->maxDriveForce(), force);
        EXPECT_FLOAT_EQ(truckController->maxSpeedForward(), speed);
    }
    void BreakOff() {
        Frames(10);  // past the joint's protected steps
        Yank();
        Frames(2);
        ASSERT_TRUE(Trailer().IsTrailerBroken());
    }
};

TEST_F(TrailerPowerTest, RepeatedCouplingAndUnlinkingNeverDrifts) {
    for (int round = 0; round < 3; ++round) {
        Couple();
        ExpectPower(kPullForce, kPullSpeed, "coupled");
        managers.coupling->UnlinkTrailer();
        Frames(2);
        ExpectPower(kOwnForce, kOwnSpeed, "unlinked");
        managers.trailers->ResetAllTrailers();
        Frames(2);
    }
}

TEST_F(TrailerPowerTest, ABreakCostsPowerOnceAndLettingGoRestoresTheTrucksOwn) {
    Couple();
    BreakOff();
    ExpectPower(kPullForce / 1.15f, kPullSpeed / 1.55f, "broken off");

    // Coupled again and broken again: reckoned from the trailer's limits, never compounding.
    Couple();
    ExpectPower(kPullForce, kPullSpeed, "coupled again");
    BreakOff();
    ExpectPower(kPullForce / 1.15f, kPullSpeed / 1.55f, "broken off twice");

    // Level entry and a respawn unlink with nothing coupled: the truck drives on with its own power.
    managers.coupling->UnlinkTrailer();
    ExpectPower(kOwnForce, kOwnSpeed, "respawned");
}

TEST_F(TrailerPowerTest, ABrokenOffTrailerCouplesAgainThroughTheLinkButton) {
    Couple();
    BreakOff();
    EXPECT_TRUE(Record().isAttachable);
    messages.shown.clear();
    PlaceTruckAhead(0.5f);
    Frames(15);
    ASSERT_TRUE(managers.coupling->LinkTrailer()) << (messages.shown.empty() ? "" : messages.shown.back());
    Frames(75);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_FALSE(Trailer().IsTrailerBroken());
    EXPECT_TRUE(Record().isActive);
    EXPECT_FALSE(Record().isAttachable);
    ExpectPower(kPullForce, kPullSpeed, "re-attached");
}

}  // namespace
}  // namespace hv::testing
