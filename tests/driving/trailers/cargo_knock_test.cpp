// A loose cargo item (one on the road, or one shaken loose) wedged against the coupled rig makes a
// short, huge solver spike at the hitch, as a knock from traffic does: the kingpin is protected for
// a few steps after such a contact, while the lashed load riding on the deck protects nothing.
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/trailer_builder.h"
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

struct CargoKnock : TrailerFixture {
    // Runs `frames` frames and tells whether the hitch was protected after any of them.
    bool EverProtected(int frames) {
        bool seen = false;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            seen = seen || hitch->isTrailerUnbreakable;
        }
        return seen;
    }
};

TEST_F(CargoKnock, ALooseItemProtectsTheHitchAndTheLashedLoadDoesNot) {
    Trailer().SpawnRegularTrailerItems(1);  // pallets, two layers
    Frames(30);
    Couple();
    Frames(120);  // the load settles and is lashed
    EXPECT_FALSE(EverProtected(120)) << "the load at rest on the deck";

    GameObject& pallet = driving::BuildCargoItem(world, *ShippedContent().FindCargoItem("pallet"), false);
    pallet.GetComponent<driving::ParentOnEnter>()->SetFallingEnabled(true);
    // Stood on end in the gap between two rows of the load, just above the deck.
    const Transform& trailer = Record().containerGo->transform();
    pallet.transform().SetPositionAndRotation(
        trailer.TransformPoint({0.0f, 0.75f, -8.4f}),
        trailer.rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(EverProtected(60)) << "a loose pallet landing on the deck";
    EXPECT_NE(hitch->SelfJoint(), nullptr);
}

}  // namespace
}  // namespace hv::testing
