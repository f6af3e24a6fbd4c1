/*
 * Covers the life of a trailer coupling: the scan that picks a candidate, the link that accepts or
 * refuses it, the joint that holds it, and the break, unlink and repair that follow. Tests place
 * the truck at a gap and angle, scan, then link through the coupling manager; the joint exists
 * only after frames have run the slide to its end. The hitch holds the candidate and the linked
 * trailer, while the trailer record carries the active and attachable flags that both sides
 * change.
 */
#include <cmath>

#include "trailer_fixture.h"

namespace hv::testing {
namespace {

using driving::TrailerHandler;

struct CouplingTest : TrailerFixture {};

TEST_F(CouplingTest, ScanFindsATrailerUpToTheThresholdAndNoFurther) {
    struct Case {
        float gap;
        bool found;
    };
    // The miss comes last on purpose: after two hits, the scan must also clear the old candidate
    // and the indicator.
    for (const Case c : {Case{0.5f, true}, Case{4.49f, true}, Case{4.6f, false}}) {
        PlaceTruckAhead(c.gap);
        hitch->ScanForTrailer();
        EXPECT_EQ(hitch->trailerCandidate != nullptr, c.found) << "gap " << c.gap;
        EXPECT_EQ(hitch->isIndicatorShown, c.found) << "gap " << c.gap;
    }
}

// Six frames stay below the 0.2 s period; nine more make 0.25 s, so one scan has run.
TEST_F(CouplingTest, TheScanRunsOnItsOwnEveryFifthOfASecond) {
    PlaceTruckAhead(1.0f);
    Frames(6);  // 0.1 s
    EXPECT_EQ(hitch->trailerCandidate, nullptr);
    Frames(9);
    EXPECT_NE(hitch->trailerCandidate, nullptr);
}

struct TwoTrailerTest : TrailerFixture {
    TwoTrailerTest() : TrailerFixture({0.0f, 3.0f}) {}
};

TEST_F(TwoTrailerTest, TheNearerOfTwoTrailersInReachIsTheCandidate) {
    PlaceTruckAhead(0.5f, 0.0f, 1);
    truck->transform().SetPosition(truck->transform().position() + glm::vec3(-1.0f, 0, 0));  // 2 m from #1
    hitch->ScanForTrailer();
    ASSERT_NE(hitch->trailerCandidate, nullptr);
    // Record 1 must win on distance; a scan that took the first trailer in reach would return
    // record 0.
    EXPECT_EQ(hitch->trailerCandidate.get(), &Record(1));
}

TEST_F(CouplingTest, LinkRefusalsSayWhyAndChangeNothing) {
    struct Case {
        const char* name;
        float gap, yaw;
        bool attachable;
        const char* message;
    };
    // The distance in the second message is the gap minus the reach: 8.0 - 4.5 = 3.5 m.
    const Case cases[] = {
        {"nothing near", 30.0f, 0.0f, true, "Reverse up to a trailer to connect it"},
        {"just out of reach", 8.0f, 0.0f, true, "Reverse 3.5 m closer to the trailer's nose to connect it"},
        {"not attachable", 0.5f, 0.0f, false,
         "Reverse up to the trailer and connect it to get the delivery job"},
        {"at an angle", 0.5f, 60.5f, true, "Line up with the trailer"},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that a size of one proves this refusal gave exactly one
        // message.
        messages.shown.clear();
        Record().isAttachable = c.attachable;
        PlaceTruckAhead(c.gap, c.yaw);
        hitch->ScanForTrailer();
        EXPECT_FALSE(managers.coupling->LinkTrailer()) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0], c.message) << c.name;
        EXPECT_FALSE(Record().isActive) << c.name;
        EXPECT_EQ(hitch->linkedTrailer, nullptr) << c.name;
    }
}

// The angle limit is inclusive: 60 links here, while 60.5 is refused above. Both flags change at
// once, before any frame has run and so before there is a joint.
TEST_F(CouplingTest, LinksAtExactlySixtyDegrees) {
    PlaceTruckAhead(0.5f, 60.0f);
    hitch->ScanForTrailer();
    EXPECT_TRUE(managers.coupling->LinkTrailer());
    EXPECT_TRUE(Record().isActive);
    EXPECT_FALSE(Record().isAttachable);
}

TEST_F(CouplingTest, ReversingUpLinkingHaulingAndAYankThatBreaksTheHitchOnce) {
    // Reverse up to the trailer from 10 m out.
    PlaceTruckAhead(10.0f);
    Drive(-9.5f, 2.0f);
    EXPECT_NE(hitch->trailerCandidate, nullptr);
    ASSERT_TRUE(managers.coupling->LinkTrailer());
    // The trailer is kinematic while it slides onto the hitch and becomes dynamic again once the
    // joint holds it.
    EXPECT_TRUE(Trailer().Body()->isKinematic());
    EXPECT_EQ(Trailer().gameObject().layer(), driving::TruckLayer());

    Frames(75);  // the one-second slide and the joint after it
    ConfigurableJoint* joint = hitch->SelfJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FALSE(Trailer().Body()->isKinematic());
    EXPECT_LT(KingpinGap(), 0.1f);
    EXPECT_EQ(joint->connectedBody(), Trailer().Body());
    EXPECT_EQ(joint->angularXMotion(), JointMotion::Limited);
    EXPECT_EQ(joint->angularZMotion(), JointMotion::Locked);
    EXPECT_FLOAT_EQ(joint->breakForce(), TrailerHandler::kBreakForce);
    for (GameObject* item : Record().items)
        EXPECT_TRUE(item->GetComponent<driving::ParentOnEnter>()->isFallingEnabled);

    // Haul it 15 m: it follows the hitch and keeps its load.
    const int loaded = Trailer().CountItemsOnTrailer();
    const glm::vec3 before = Record().containerGo->transform().position();
    Drive(15.0f, 4.0f);
    // Two of the 15 metres are left as slack for the trailer lagging behind the truck.
    EXPECT_GT(Record().containerGo->transform().position().z - before.z, 13.0f);
    EXPECT_LT(KingpinGap(), 0.3f);
    EXPECT_EQ(Trailer().CountItemsOnTrailer(), loaded);
    EXPECT_EQ(breaks, 0);

    // A yank far beyond what the hitch holds.
    Yank();
    Frames(2);
    EXPECT_EQ(hitch->SelfJoint(), nullptr);
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(Trailer().IsTrailerBroken());
    EXPECT_FALSE(Record().isActive);
    EXPECT_EQ(Trailer().gameObject().layer(), driving::BrokenTrailerLayer());
    // A broken trailer weakens the truck: 8000 / 1.15 is about 6957 of drive force, and 80 / 1.55
    // about 51.6 of top speed.
    EXPECT_NEAR(truckController->maxDriveForce(), 8000.0f / 1.15f, 0.5f);
    EXPECT_NEAR(truckController->maxSpeedForward(), 80.0f / 1.55f, 0.01f);
    // The link outlives the joint, unlike after a refusal, where it is null.
    EXPECT_EQ(hitch->linkedTrailer.get(), &Record());
    // More frames with the joint gone must not count the same break again.
    Frames(30);
    EXPECT_EQ(breaks, 1);

    // The repair puts it back on the hitch with full power.
    world.routines().Start(managers.coupling->ResetTrailer(true, nullptr), managers.coupling);
    Frames(75);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_FALSE(Trailer().IsTrailerBroken());
    EXPECT_FLOAT_EQ(truckController->maxDriveForce(), 8000.0f);
}

TEST_F(CouplingTest, TheJointIsUnbreakableForFivePhysicsStepsAfterItIsMade) {
    Couple();
    // Marked afresh because the frames run while coupling have already used up steps of the
    // protection.
    hitch->MarkUnbreakableTrailer(TrailerHandler::kProtectedSteps);
    ConfigurableJoint* joint = hitch->SelfJoint();
    for (int step = 1; step <= TrailerHandler::kProtectedSteps; ++step) {
        EXPECT_TRUE(std::isinf(joint->breakForce())) << "before step " << step;
        // Called directly so that each call is one step. The force is infinite before every
        // protected step and finite again after the last.
        hitch->FixedUpdate();
    }
    EXPECT_FLOAT_EQ(joint->breakForce(), TrailerHandler::kBreakForce);
    EXPECT_FALSE(hitch->isTrailerUnbreakable);
}

TEST_F(CouplingTest, AYankInsideTheProtectedWindowDoesNotTearTheTrailerOff) {
    Couple();
    // A knock from traffic renews the protection; then yank within the window.
    GameObject& car = world.CreateObject("Car");
    car.SetTag("AI");
    // Built by hand and passed straight to the handler, so no real impact disturbs the rig before
    // the yank.
    Collision hit;
    hit.other = &car;
    hitch->OnCollisionEnter(hit);
    ASSERT_TRUE(hitch->isTrailerUnbreakable);
    Yank();
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_EQ(breaks, 0);
}

TEST_F(CouplingTest, UnlinkFreesTheTrailerAndLeavesItAttachable) {
    Couple();
    managers.coupling->UnlinkTrailer();
    Frames(2);
    EXPECT_EQ(hitch->SelfJoint(), nullptr);
    EXPECT_FALSE(Record().isActive);
    EXPECT_TRUE(Record().isAttachable);
    // A deliberate unlink is reported through the same break count as a torn hitch.
    EXPECT_EQ(breaks, 1);
    // It stays where it was unhitched when the truck drives off.
    const glm::vec3 at = Record().containerGo->transform().position();
    Drive(10.0f, 2.0f);
    EXPECT_LT(glm::distance(Record().containerGo->transform().position(), at), 1.0f);
    // Asking again with nothing coupled breaks nothing further.
    managers.coupling->UnlinkTrailer();
    EXPECT_EQ(breaks, 1);
}

// Protection makes the joint's break force infinite, yet an unlink asked for by the player must
// still remove it.
TEST_F(CouplingTest, AnUnlinkInsideTheProtectedWindowStillSeparates) {
    Couple();
    hitch->MarkUnbreakableTrailer(TrailerHandler::kProtectedSteps);
    managers.coupling->UnlinkTrailer();
    Frames(1);
    EXPECT_EQ(hitch->SelfJoint(), nullptr);
    EXPECT_FALSE(Record().isActive);
}

// The coupled trailer is right at the hitch, well in reach, so the scan has to leave it out
// because of the coupling and not the distance.
TEST_F(CouplingTest, NoCandidateWhileCoupled) {
    Couple();
    hitch->ScanForTrailer();
    EXPECT_EQ(hitch->trailerCandidate, nullptr);
    EXPECT_FALSE(hitch->isIndicatorShown);
}

}  // namespace
}  // namespace hv::testing
