/*
 * Exercises the trailers in the yard: counting cargo, resetting, highlighting, preparing a special
 * mission and spawning items. The tests couple or drive through the fixture's helpers, call the
 * managers, and read the trailer records back by index. Where the simulation has to carry a change
 * out, Frames runs before the result is checked.
 */
#include "../trailers/trailer_fixture.h"
#include "driving/trailers/random_item_spawner.h"

namespace hv::testing {
namespace {

// The two values given to the base produce two trailers, which is why the tests use indices 0 and
// 1. Highlighted treats a record without a mark as not highlighted, so it can be asked about
// either trailer at any time.
struct YardTest : TrailerFixture {
    YardTest() : TrailerFixture({0.0f, 30.0f}) {}
    bool Highlighted(int i) {
        return Record(i).highlightMark != nullptr && Record(i).highlightMark->activeSelf();
    }
};

TEST_F(YardTest, CargoThatFallsOffOrIsDestroyedIsNoLongerCounted) {
    Couple();
    const int loaded = Trailer().CountItemsOnTrailer();
    // Two items are about to be lost, so more than two are needed for the final count to stay
    // above zero.
    ASSERT_GT(loaded, 2);
    ASSERT_EQ(loaded, static_cast<int>(Record().items.size()));
    // One item slides off the side, another is destroyed on the way.
    GameObject* off = Record().items[0];
    // The point is in the trailer's own frame, 4 units to the side, so it misses the bed whichever
    // way the trailer faces. Clearing the velocity keeps the item from carrying its old motion
    // along.
    off->transform().SetPosition(Trailer().transform().TransformPoint({4.0f, -0.8f, -5.0f}));
    off->GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    world.Destroy(*Record().items[1]);
    Frames(30);
    // The two losses differ: the fallen item still exists and stays in the record but is not
    // counted, while the destroyed one leaves the record too. With 6 loaded, the count is 4 and
    // the record holds 5.
    EXPECT_EQ(Trailer().CountItemsOnTrailer(), loaded - 2);
    EXPECT_EQ(Record().items.size(), static_cast<std::size_t>(loaded - 1));
}

TEST_F(YardTest, ResetPutsEveryTrailerBackLoadedAndHighlighted) {
    Couple();
    Drive(12.0f, 3.0f);
    // Kept only to compare addresses after the reset, which replaces the hauled object; it must
    // not be read through by then.
    const GameObject* hauled = Record().containerGo;
    managers.yard->ResetYard();
    Frames(2);
    ASSERT_EQ(managers.trailers->trailers.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Record(i).containerGo, hauled);
        // Back on its spot; the nose may have settled the few centimetres onto its landing legs.
        EXPECT_LT(
            glm::distance(Record(i).containerGo->transform().position(), Record(i).trailerInitialPosition),
            0.2f);
        EXPECT_TRUE(Record(i).isAttachable);
        EXPECT_FALSE(Record(i).isActive);
        EXPECT_FALSE(Record(i).items.empty());
        EXPECT_TRUE(Highlighted(i));
        EXPECT_EQ(Record(i).indexInList, i);
    }
    EXPECT_EQ(hitch->SelfJoint(), nullptr);  // the hitch let go of the trailer that went
}

TEST_F(YardTest, ACoupledTrailerIsNeverHighlightedAgainAndAnUntouchedOneKeepsItsMark) {
    Couple(0);
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Highlighted(1));
    // Once marked as used, a trailer becomes attachable again after unlinking but gets no new
    // highlight.
    Record(0).hasBeenUsedBefore = true;
    managers.coupling->UnlinkTrailer();
    managers.yard->PrepareYardForRegularJobs();
    EXPECT_TRUE(Record(0).isAttachable);
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Highlighted(1));
}

TEST_F(YardTest, ASpecialMissionLeavesExactlyOneTrailerToCouple) {
    content::MissionDef special;
    special.title = "Oversize";
    special.specificTrailer = "lowboy";
    special.specialLayout = 0;
    // The mission goes into a copy that then replaces the manager's catalogue, so the original
    // content object is left unchanged.
    auto catalogue = std::make_shared<content::LoadedContent>(*managers.trailers->catalogue);
    catalogue->missions.push_back(special);
    managers.trailers->catalogue = catalogue;

    managers.yard->PrepareYardForSpecialMission("Oversize");
    EXPECT_TRUE(managers.yard->WaitingForSpecialMission());
    // Each bool adds 0 or 1, so the sums count trailers. Either trailer may be picked for the
    // mission, so only the totals are fixed.
    int attachable = 0, highlighted = 0;
    for (int i = 0; i < 2; ++i) {
        attachable += Record(i).isAttachable;
        highlighted += Highlighted(i);
        if (Record(i).isAttachable) {
            EXPECT_EQ(Record(i).MissionTitle(), "Oversize");
            EXPECT_EQ(Record(i).items.size(), catalogue->FindTrailer("lowboy")->specialLayouts[0].size());
        }
    }
    EXPECT_EQ(attachable, 1);
    EXPECT_EQ(highlighted, 1);
}

TEST_F(YardTest, AskingForATrailerOutsideTheListGivesNothing) {
    // The address check shows that the manager hands out the record itself, not a copy. With two
    // trailers, 2 is the first index past the end.
    EXPECT_EQ(managers.trailers->GetTrailerByIndex(1).get(), &Record(1));
    EXPECT_EQ(managers.trailers->GetTrailerByIndex(2), nullptr);
    EXPECT_EQ(managers.trailers->GetTrailerByIndex(-1), nullptr);
}

TEST_F(YardTest, AScaledSlotScalesItsItem) {
    auto& spawner = *Trailer().regularItemSpawnerGroups.at(0).randomItemSpawners.at(0);
    // Only x is stretched, so ignoring the slot's scale or applying it evenly to all axes would
    // both fail.
    spawner.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    GameObject* item = spawner.SpawnItems(glm::vec3(0.0f), glm::vec3(0.0f));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().localScale(), glm::vec3(2.0f, 1.0f, 1.0f));
}

TEST_F(YardTest, AnItemNotYetLetGoNeitherSmashesNorRidesOnWhatItTouches) {
    GameObject* item = nullptr;
    for (GameObject* it : Record().items)
        if (it->GetComponent<driving::GibHandler>() != nullptr) item = it;
    ASSERT_NE(item, nullptr) << "expected a smashable item on the flatbed";
    auto* rider = item->GetComponent<driving::ParentOnEnter>();
    auto* gib = item->GetComponent<driving::GibHandler>();
    // The same collision is delivered before and after release, so the falling switch and the
    // elapsed frames are all that can change the outcome.
    Collision hard;
    hard.other = Record().containerGo;
    hard.impulse = {0.0f, 1000.0f, 0.0f};
    gib->OnCollisionEnter(hard);
    rider->OnCollisionEnter(hard);
    EXPECT_FALSE(gib->isSmashed);
    EXPECT_EQ(rider->activeParent, nullptr);

    rider->SetFallingEnabled(true);
    Frames(40);  // past the settling time
    gib->OnCollisionEnter(hard);
    EXPECT_TRUE(gib->isSmashed);
}

}  // namespace
}  // namespace hv::testing
