/*
 * Checks what a knock does to a traffic car: the first one turns it from a lane follower into a
 * loose physics body, later ones make sound and sparks by their speed. The tests build a collision
 * by hand and pass it to the car's handler, so layer, speed and contact point are exact. Time
 * matters between calls, since knocks close together are ignored and the truck's motion is
 * recorded as physics steps run.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/contact.h"
#include "traffic/ai_car_handler.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct ImpactTest : TrafficFixture {
    GameObject& hitSourceObject = world.CreateObject("HitSource");
    int id = -1;

    ImpactTest() {
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 400}, {{0, 0}})}}});
        UseCarObjects();
        // The two clips get different numbers, neither of them 0, so a test can tell the loud
        // sound, the small one and silence apart.
        traffic->hitSource = &hitSourceObject.AddComponent<AudioSource>();
        traffic->hitSound = 7;
        traffic->smallHitSound = 3;
        // 0.1 of the 400 m lane puts the car at 40 m, 5 m short of the truck.
        id = traffic->PlaceCar(0, 0.1f, 1.0f);
        PutTruck({0, 0, 45});
        Frames(12);  // past the first 0.1 s of level time, car classified near the truck
    }
    AICarHandler& Handler() { return *traffic->carObjects()[id].carHandler; }
    // The other object is the truck whatever the layer, so a test chooses what did the hitting by
    // the layer number alone.
    Collision Hit(int layer, float speed, bool withPoint = true) {
        Collision c;
        c.other = &truck;
        c.otherLayer = layer;
        c.relativeVelocity = {0, 0, speed};
        if (withPoint) c.contacts.push_back({{1, 0.5f, 40}, {0, 0, -1}, 0});
        return c;
    }
    // The lit model counts as shown when it stands at its original position; no active flag is
    // read.
    bool LitModelShown() { return Handler().hazardLightsEnabled->localPosition() == Handler().hlOrigPos; }
};

TEST_F(ImpactTest, FirstHitByTheTruckTakesTheCarOffTheRoadAndKeepsTheTrucksMotion) {
    ASSERT_LE(Car(id).calculationMode, 1);
    truckBody->SetVelocity({0, 0, 12});
    truckBody->SetAngularVelocity({0, 0.1f, 0});
    Frames(2);                          // physics steps record the truck's motion
    // Set after the frames, so no step has recorded the slower speed and the handler still has 12
    // to put back.
    truckBody->SetVelocity({0, 0, 3});  // the contact pushed the truck back
    Handler().OnCollisionEnter(Hit(0, 20));

    EXPECT_FALSE(traffic->IsCarOnRoad(id));
    EXPECT_TRUE(Handler().isHazardLightsEnabled);
    EXPECT_TRUE(LitModelShown());
    const RigidBody& body = *traffic->carObjects()[id].vehicleRigidbody;
    EXPECT_FALSE(body.isKinematic()) << "a physics body now";
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(traffic->carObjects()[id].vehicleObj->layer(), traffic->dynamicAiLayerIndex)
        << "lands on the road";
    EXPECT_EQ(truckBody->velocity(), glm::vec3(0, 0, 12));
    EXPECT_EQ(truckBody->angularVelocity(), glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(traffic->sparkId(), 0) << "no spark on the first hit";
    EXPECT_EQ(traffic->hitSource->clip(), 0u) << "no sound on the first hit";

    // Off the road the lane logic leaves it alone; it comes back once parked far from the truck.
    const float progress = Car(id).vehicleProgress;
    Frames(30);
    EXPECT_EQ(Car(id).vehicleProgress, progress);
    // 350 m from the car, which is still near 40 m.
    PutTruck({0, 0, 390});
    Frames(60 * 6);  // the check that was due in up to 5 s finds it far away
    EXPECT_TRUE(traffic->IsCarOnRoad(id));
    EXPECT_FALSE(Handler().isHazardLightsEnabled);
    EXPECT_TRUE(body.isKinematic());
}

TEST_F(ImpactTest, LaterContactsMakeSparksAndSoundsByImpactSpeed) {
    Handler().OnCollisionEnter(Hit(0, 5));  // takes it off the road
    struct Case {
        float speed;
        AudioClipId clip;
        float volume;
        bool spark;
    };
    // Soft knocks play clip 3 at speed/15: 8 gives 0.53, while 2 would give 0.13 and is raised to
    // 0.3. Hard ones play clip 7 with a spark: 35 gives 35/40 = 0.875, and 100 is held to 2.
    const Case cases[] = {
        {8, 3, 8.0f / 15.0f, false}, {2, 3, 0.3f, false}, {35, 7, 0.875f, true}, {100, 7, 2.0f, true}};
    for (const Case& c : cases) {
        // Ten frames are about 0.17 s, longer than the 0.1 s in which a further knock is ignored.
        Frames(10);
        const int sparkBefore = traffic->sparkId();
        Handler().OnCollisionEnter(Hit(8, c.speed));
        EXPECT_EQ(traffic->hitSource->clip(), c.clip) << c.speed;
        EXPECT_NEAR(traffic->lastHitVolumeScale(), c.volume, 1e-4f) << c.speed;
        // The source itself takes no more than full volume, so the scale of 2 for the hardest
        // knock arrives as 1.
        EXPECT_NEAR(traffic->hitSource->volume(), std::min(c.volume, 1.0f), 1e-4f) << c.speed;
        EXPECT_GE(traffic->hitSource->pitch(), 0.9f);
        EXPECT_LE(traffic->hitSource->pitch(), 1.1f);
        EXPECT_EQ(hitSourceObject.transform().position(), glm::vec3(1, 0.5f, 40));
        EXPECT_EQ(traffic->sparkId() != sparkBefore, c.spark) << c.speed;
    }
    // A second knock within 0.1 s, or one from a layer that is not traffic or the truck, does nothing.
    traffic->hitSource->SetClip(0);
    Handler().OnCollisionEnter(Hit(8, 50));
    EXPECT_EQ(traffic->hitSource->clip(), 0u);
    // Lets the 0.1 s run out, so that the silence after the next knock is due to its layer alone.
    Frames(10);
    Handler().OnCollisionEnter(Hit(10, 50));
    EXPECT_EQ(traffic->hitSource->clip(), 0u);
    // No contact point: sound where the source already is, no spark.
    const int sparkBefore = traffic->sparkId();
    hitSourceObject.transform().SetPosition({5, 5, 5});
    // No frames have run since the knock from the wrong layer, so this also shows that an ignored
    // knock does not start the 0.1 s wait.
    Handler().OnCollisionEnter(Hit(8, 50, false));
    EXPECT_EQ(traffic->hitSource->clip(), 7u);
    EXPECT_EQ(hitSourceObject.transform().position(), glm::vec3(5, 5, 5));
    EXPECT_EQ(traffic->sparkId(), sparkBefore);
}

TEST_F(ImpactTest, SixthSparkReusesTheFirst) {
    ASSERT_EQ(traffic->sparkPool().size(), 5u);
    // Sparks 0 to 4 fill the five slots and spark 5 goes round to slot 0, which leaves slot 1 as
    // the next to be used.
    for (int i = 0; i < 6; ++i) traffic->ActivateSparkAt({static_cast<float>(i), 0, 0});
    EXPECT_EQ(traffic->sparkPool()[0].obj->transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(traffic->sparkPool()[1].obj->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(traffic->sparkPool()[0].particle->isPlaying());
    EXPECT_EQ(traffic->sparkId(), 1);
}

TEST_F(ImpactTest, HitByAKnockedCarMakesTheCarLight) {
    // The layer given here is the one a car gets when it is knocked off the road.
    Handler().OnCollisionEnter(Hit(traffic->dynamicAiLayerIndex, 5));
    EXPECT_FALSE(traffic->IsCarOnRoad(id));
    EXPECT_FLOAT_EQ(traffic->carObjects()[id].vehicleRigidbody->mass(), 1000.0f);
}

TEST_F(ImpactTest, CarsThatDoNotStopWhenHitOnlyMakeEffects) {
    traffic->carsStopWhenHit = false;
    // With stopping switched off even the first knock goes straight to the effects, where it would
    // otherwise be silent.
    Handler().OnCollisionEnter(Hit(0, 35));
    EXPECT_TRUE(traffic->IsCarOnRoad(id));
    EXPECT_EQ(traffic->hitSource->clip(), 7u);
}

}  // namespace
}  // namespace hv::testing
