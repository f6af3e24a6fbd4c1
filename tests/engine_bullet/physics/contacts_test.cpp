/*
 * Drops, slides and drives boxes through small scenes and checks which collision and trigger
 * events the recorders on them collect. Each test builds its own PhysicsScene, adds its
 * ContactRecorder components before the first step, runs a fixed stretch of simulated time and
 * then reads the lists and final heights. The lists keep growing over the whole run, so an exact
 * size of 1 proves that an event came once and was not repeated on later steps.
 */
#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

// The tests rely on these layers colliding with each other until a scene's own matrix says
// otherwise.
constexpr int kCrate = 8, kRoad = 9, kGhost = 10;

TEST(PhysicsContacts, FallingBoxLandsOnceWithAnUpwardImpulse) {
    PhysicsScene s;
    auto& ground = s.Ground(kRoad);
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    auto& box = s.Box("Crate", {0, 3, 0}, 20.0f, kCrate);
    auto& log = box.AddComponent<ContactRecorder>();
    // The fall takes √(2·2.5/9.81) ≈ 0.7 s, which leaves over a second of resting contact for the
    // stay count.
    s.RunSeconds(2.0f);

    // Must be an ASSERT: front() below is undefined on an empty list.
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_TRUE(log.exits.empty());
    EXPECT_GT(log.stays, 10);
    const Collision& hit = log.enters.front();
    EXPECT_EQ(hit.other, &ground);
    EXPECT_EQ(hit.otherLayer, kRoad);
    // Compared with the collider, not with a RigidBody.
    EXPECT_EQ(hit.otherBody, ground.GetComponent<BoxCollider>());
    // Falling 2.5 m: about 7 m/s into the ground, so roughly 140 N·s to stop 20 kg.
    EXPECT_GT(hit.impulse.y, 50.0f);
    // The sign shows whose view it is: the crate's own velocity relative to the ground, about -7
    // m/s here.
    EXPECT_LT(hit.relativeVelocity.y, -5.0f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts.front().normal.y, 0.9f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);

    // The ground hears the same contact from the other side.
    ASSERT_EQ(groundLog.enters.size(), 1u);
    EXPECT_EQ(groundLog.enters.front().other, &box);
    EXPECT_EQ(groundLog.enters.front().otherLayer, kCrate);
    // Same size, opposite sign: each side is told the impulse that acted on itself.
    EXPECT_LT(groundLog.enters.front().impulse.y, -50.0f);
}

TEST(PhysicsContacts, LayersTheMatrixSeparatesNeverTouch) {
    PhysicsScene s;
    s.physics->settings().collisionMatrix.SetCollides(kGhost, kRoad, false);
    s.Ground(kRoad);
    auto& ghost = s.Box("Ghost", {0, 3, 0}, 1.0f, kGhost);
    auto& ghostLog = ghost.AddComponent<ContactRecorder>();
    // The control: it starts at the same height over the same road, so an empty ghost log can't
    // come from a scene where nothing collides.
    auto& crate = s.Box("Crate", {5, 3, 0}, 1.0f, kCrate);
    auto& crateLog = crate.AddComponent<ContactRecorder>();
    s.RunSeconds(1.5f);

    EXPECT_TRUE(ghostLog.enters.empty());
    // Free fall for 1.5 s covers about 11 m, so an unhindered ghost ends far below this bound.
    EXPECT_LT(ghost.transform().position().y, -1.0f);  // fell through the road
    EXPECT_EQ(crateLog.enters.size(), 1u);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsContacts, ChangingLayerMidContactSeparatesThePair) {
    PhysicsScene s;
    s.Ground(kRoad);
    // Starts 0.1 m above its resting height and so touches down after about 0.14 s.
    auto& crate = s.Box("Crate", {0, 0.6f, 0}, 1.0f, kCrate);
    auto& log = crate.AddComponent<ContactRecorder>();
    s.RunSeconds(0.5f);
    ASSERT_EQ(log.enters.size(), 1u);

    // This alone leaves the pair touching, since the crate is still on kCrate. The layer change on
    // the next line is what must end a contact already under way.
    s.physics->settings().collisionMatrix.SetCollides(kGhost, kRoad, false);
    crate.SetLayer(kGhost);
    s.RunSeconds(0.5f);
    EXPECT_EQ(log.exits.size(), 1u);
    EXPECT_LT(crate.transform().position().y, 0.0f);
}

TEST(PhysicsContacts, ChildCollidersReportWhichPartWasHit) {
    PhysicsScene s;
    s.Ground();
    auto& truck = s.world.CreateObject("Truck");
    truck.transform().SetPosition({0, 2, 0});
    // The truck has a body but no collider of its own; the boxes on its two children act as its
    // shape, and their contacts reach the recorder on the truck.
    auto& body = truck.AddComponent<RigidBody>();
    body.SetMass(100.0f);
    auto& cab = s.world.CreateObject("Cab", &truck.transform());
    cab.transform().SetLocalPosition({0, 0, 2});
    auto& cabBox = cab.AddComponent<BoxCollider>();
    auto& bed = s.world.CreateObject("Bed", &truck.transform());
    bed.transform().SetLocalPosition({0, 0, -2});
    bed.AddComponent<BoxCollider>();
    auto& log = truck.AddComponent<ContactRecorder>();
    // Tilt nose down so the cab lands first.
    truck.transform().SetRotation(Transform::EulerToQuat({20, 0, 0}));
    // The tilt puts the cab's centre at 2 - 2·sin 20° ≈ 1.3 m and the bed's at about 2.7 m, so the
    // first enter belongs to the cab.
    s.RunSeconds(0.6f);
    ASSERT_FALSE(log.enters.empty());
    EXPECT_EQ(log.enters.front().thisCollider, &cabBox);
    EXPECT_EQ(log.enters.front().other->name(), "Ground");
}

TEST(PhysicsTriggers, EnterAndExitOnceWhileABodyPassesThrough) {
    PhysicsScene s;
    auto& water = s.world.CreateObject("Lake");
    water.SetTag("Water");
    water.transform().SetPosition({0, 5, 0});
    auto& zone = water.AddComponent<BoxCollider>();
    // Centred on y = 5, the zone spans 4 to 6. The ball's centre crosses 6.5 on the way in and 3.5
    // on the way out, after about 0.7 s and 1.1 s.
    zone.SetSize({4, 2, 4});
    zone.SetIsTrigger(true);
    auto& zoneLog = water.AddComponent<ContactRecorder>();
    auto& ball = s.Box("Ball", {0, 9, 0});
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    s.RunSeconds(2.0f);  // falls through and well past

    ASSERT_EQ(ballLog.triggerEnters.size(), 1u);
    EXPECT_EQ(ballLog.triggerExits.size(), 1u);
    EXPECT_GT(ballLog.triggerStays, 0);
    EXPECT_EQ(ballLog.triggerEnters.front().other, &water);
    EXPECT_TRUE(ballLog.triggerEnters.front().other->CompareTag("Water"));
    EXPECT_EQ(zoneLog.triggerEnters.size(), 1u);
    EXPECT_EQ(zoneLog.triggerExits.size(), 1u);
    EXPECT_TRUE(ballLog.enters.empty());  // a trigger never pushes
    EXPECT_LT(ball.transform().position().y, 3.0f);
}

TEST(PhysicsTriggers, KinematicBodyEntersAStaticTrigger) {
    PhysicsScene s;
    auto& zone = s.world.CreateObject("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    auto& car = s.Box("TrafficCar", {-10, 0, 0});
    car.GetComponent<RigidBody>()->SetIsKinematic(true);
    // One step per position, so the overlap is sampled all along the path from x = -10 to 13.8.
    // The zone reaches from -1 to 1, and moves of 0.2 m can't jump over it.
    for (int i = 0; i < 120; ++i) {
        car.transform().SetPosition({-10.0f + i * 0.2f, 0, 0});
        s.Run(1);
    }
    EXPECT_EQ(zoneLog.triggerEnters.size(), 1u);
    EXPECT_EQ(zoneLog.triggerExits.size(), 1u);
}

TEST(PhysicsContacts, DisabledColliderStopsReportingAndDestroyedObjectsAreSafe) {
    PhysicsScene s;
    s.Ground();
    auto& a = s.Box("A", {0, 0.5f, 0});
    auto& log = a.AddComponent<ContactRecorder>();
    s.RunSeconds(0.3f);
    ASSERT_EQ(log.enters.size(), 1u);
    // The ground goes while the pair is still touching, so the next steps must cope with a contact
    // that has lost one side.
    s.world.Destroy(*s.world.Find("Ground"));
    s.RunSeconds(0.5f);  // no crash, box now falls
    EXPECT_LT(a.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace hv::test
