/*
 * Builds a drivable truck and one trailer on flat ground for tests that need real engine,
 * suspension and load behaviour. The constructor makes the ground, cuts the content down to a
 * single trailer spot, builds the yard and then the truck, and lets it settle. A test then loads
 * the trailer, calls Couple, and alternates Hold or Drive with Frames, since inputs act only as
 * frames run.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driving/trailers/physics_layer_names.h"
#include "driving/truck_builder.h"
#include "driving/vehicle_data.h"
#include "trailer_fixture.h"

namespace hv::testing {

// A shipped truck and a shipped trailer on a wide flat ground, built the way the game scene builds
// them, driven on the truck's own engine and steering through its inputs.
struct RealRig {
    static constexpr float kFrame = 1.0f / 60.0f;

    // A fixed seed keeps runs repeatable. Members are destroyed in reverse order, so the truck,
    // managers and physics go before the world, and the world before the random source and
    // messages.
    Random random{7};
    ScopedInstance<Random> randomInstance{&random};
    hv::test::FakeIngameMessages messages;
    ScopedInstance<core::IngameMessageManagerSeam> messagesInstance{&messages};
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    driving::TrailerSceneManagers managers;
    std::unique_ptr<driving::VehicleData> truck;
    driving::TrailerHandler* hitch = nullptr;

    RealRig(int truckIndex, const std::string& trailer, glm::vec3 spotAt = glm::vec3(0.0f)) {
        GameObject& ground = world.CreateObject("Ground");
        auto& box = ground.AddComponent<BoxCollider>();
        box.SetSize({4000.0f, 1.0f, 4000.0f});
        // Half the height below zero puts the top surface at y = 0. The box reaches 2000 m each
        // way from the spot, which limits how far a test can drive.
        box.SetCenter(glm::vec3(spotAt.x, -0.5f, spotAt.z));

        content::LoadedContent content = ShippedContent();
        // With no missions and one map holding one spot, the requested trailer is the only one and
        // always index 0.
        content.missions.clear();
        content::MapDef map;
        GameObject& yard = world.CreateObject("Yard");
        driving::YardMapInput input;
        input.yardCenter = &world.CreateObject("Yard Center", &yard.transform()).transform();
        GameObject& spot = world.CreateObject("Spot", &yard.transform());
        spot.transform().SetPosition(spotAt);
        input.trailerSpots.push_back(&spot.transform());
        content::TrailerSpotDef def;
        def.trailer = trailer;
        map.yard.trailerSpots.push_back(def);
        map.yard.proximityThreshold = 50.0f;
        content.maps = {map};
        managers = driving::AddTrailersAndYard(world, content, {input}, false);

        const content::TruckDef& truckDef = content.trucks.at(static_cast<std::size_t>(truckIndex));
        driving::TruckBuildOptions options;
        options.meshes = false;
        options.layer = driving::TruckLayer();
        truck = driving::BuildTruck(world, truckDef, truckIndex, options);
        GameObject& root = *truck->container;
        // Set well away from the trailer so the two cannot touch while the truck settles.
        root.transform().SetPosition(spotAt + glm::vec3(60.0f, 0.0f, 60.0f));
        root.SetActive(true);
        hitch = &root.AddComponent<driving::TrailerHandler>();
        hitch->containerForwardPos = truckDef.hitchForward;
        hitch->containerUpwardPos = truckDef.hitchUpward;
        hitch->jointAnchorPos = truckDef.jointAnchor;
        hitch->connectedMassScale = truckDef.connectedMassScale;
        managers.coupling->activeTruckOverride = hitch;
        Frames(60);  // settle on the suspension
    }

    driving::TrailerData& Record() { return *managers.trailers->trailers.at(0); }
    driving::TrailerController& Trailer() { return *Record().controllerComp; }
    RigidBody& TruckBody() { return *truck->selfRigidbody; }
    Transform& TruckAt() { return truck->container->transform(); }
    Transform& TrailerAt() { return Trailer().transform(); }
    // Signed: negative when the truck rolls backwards.
    float Speed() { return glm::dot(TruckBody().velocity(), TruckAt().forward()); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    void Drive(float throttle, float brake, float steer = 0.0f) {
        // Every call replaces the whole input, so leaving out steer straightens the wheels.
        VehicleInput in;
        in.throttle = throttle;
        in.brake = brake;
        in.steer = steer;
        truck->controller->SetInput(in);
    }
    // Throttle and brake that hold `target` m/s, as a steady foot would.
    void Hold(float target, float steer = 0.0f) {
        // At 9 m/s with a target of 10 the error is 1, giving throttle 0.5 and no brake; an error
        // of 2 m/s or more gives full pedal.
        const float error = target - Speed();
        Drive(std::clamp(error * 0.5f, 0.0f, 1.0f), std::clamp(-error * 0.5f, 0.0f, 1.0f), steer);
    }

    // Backs the truck onto trailer 0, couples it and waits out the slide onto the hitch.
    void Couple() {
        const glm::vec3 kingpin = TrailerAt().position();
        const glm::vec3 along = TrailerAt().forward();
        const glm::vec3 hitchLocal{0.0f, 0.0f, hitch->containerForwardPos};
        // Works back from the hitch point to the truck's origin, so the hitch ends half a metre
        // ahead of the kingpin. The truck's own height is kept, as it already rests on its
        // suspension.
        glm::vec3 at = kingpin + along * 0.5f - TrailerAt().rotation() * hitchLocal;
        at.y = TruckAt().position().y;
        TruckAt().SetPositionAndRotation(at, TrailerAt().rotation());
        // Moving the transform does not stop the body, so leftover motion is cleared before the
        // scan.
        TruckBody().SetVelocity(glm::vec3(0.0f));
        TruckBody().SetAngularVelocity(glm::vec3(0.0f));
        Frames(30);
        for (int i = 0; i < 15 && hitch->trailerCandidate == nullptr; ++i) Frames(1);
        ASSERT_NE(hitch->trailerCandidate, nullptr);
        ASSERT_TRUE(managers.coupling->LinkTrailer());
        // 1.5 s, longer than the one-second slide, so the joint must exist afterwards.
        Frames(90);
        ASSERT_NE(hitch->SelfJoint(), nullptr);
    }
};

}  // namespace hv::testing
