// A yard reset replaces every trailer while the truck may still be hitched to one, or still be keeping
// clear of one it just let go (a delivery ends that way). The truck must let go of it cleanly.
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct TrailerReleaseTest : TrailerFixture {};

TEST_F(TrailerReleaseTest, AYardResetLetsGoOfTheOldTrailerAndTheNewOneCouplesAsUsual) {
    struct Case {
        const char* name;
        bool unlinkFirst;  // as at a delivery: uncoupled, still right behind the truck, kept clear
    };
    for (const Case c : {Case{"coupled", false}, Case{"just uncoupled", true}}) {
        SCOPED_TRACE(c.name);
        Couple();
        if (c.unlinkFirst) {
            managers.coupling->UnlinkTrailer();
            Frames(2);
            ASSERT_TRUE(hitch->IsKeepingClear());
        }
        RigidBody* oldBody = Trailer().Body();
        ASSERT_NE(oldBody, nullptr);
        managers.yard->ResetYard();
        Frames(3);  // the old trailer is freed; the fixed steps after it must not read it

        EXPECT_EQ(hitch->SelfJoint(), nullptr);
        EXPECT_EQ(hitch->linkedTrailer, nullptr);
        EXPECT_FALSE(hitch->IsKeepingClear());
        EXPECT_FALSE(physics->IsCollisionIgnored(*truckBody, *Trailer().Body()));
        Couple();
        EXPECT_EQ(hitch->SelfJoint()->connectedBody(), Trailer().Body());
        managers.coupling->UnlinkTrailer();
        Frames(2);
        managers.yard->ResetYard();
        Frames(2);
    }
}

TEST_F(TrailerReleaseTest, AYardResetDuringTheSlideOntoTheHitchStopsTheSlide) {
    PlaceTruckAhead(0.5f);
    Frames(15);
    ASSERT_TRUE(managers.coupling->LinkTrailer());
    Frames(20);  // part way along the slide
    managers.yard->ResetYard();
    Frames(90);  // the slide's remaining frames find the trailer gone
    EXPECT_EQ(hitch->SelfJoint(), nullptr);
    EXPECT_EQ(hitch->linkedTrailer, nullptr);
    EXPECT_FALSE(Record().isActive);
    Couple();
}

}  // namespace
}  // namespace hv::testing
