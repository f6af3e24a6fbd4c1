#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_events.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "driving/yard/yard_depot_manager.h"
#include "driving/yard/yard_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"
#include "support/fakes/fake_ingame_messages.h"

namespace hv::testing {

inline const content::LoadedContent& ShippedContent() {
    static const content::LoadedContent loaded = [] {
        content::ContentIssues issues;
        return content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    }();
    return loaded;
}

// A flat ground, a yard of trailer spots along x facing +z, and a box truck that carries the hitch.
// The truck is a simulated body the test drives by setting its velocity. Physics runs for real.
struct TrailerFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    Random random{7};
    ScopedInstance<Random> randomInstance{&random};
    hv::test::FakeIngameMessages messages;
    ScopedInstance<core::IngameMessageManagerSeam> messagesInstance{&messages};
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    driving::TrailerSceneManagers managers;
    GameObject* truck = nullptr;
    RigidBody* truckBody = nullptr;
    driving::TrailerHandler* hitch = nullptr;
    VehicleController* truckController = nullptr;
    int breaks = 0;
    Subscription<bool> buttons;

    explicit TrailerFixture(std::vector<float> spotsX = {0.0f}, std::string trailer = "flatbed") {
        GameObject& ground = world.CreateObject("Ground");
        auto& box = ground.AddComponent<BoxCollider>();
        box.SetSize({400.0f, 1.0f, 400.0f});
        box.SetCenter({0.0f, -0.5f, 0.0f});

        content::LoadedContent content = ShippedContent();
        content.missions.clear();  // spots then hold their own trailer
        content::MapDef map;
        GameObject& yard = world.CreateObject("Yard");
        driving::YardMapInput input;
        input.yardCenter = &world.CreateObject("Yard Center", &yard.transform()).transform();
        for (std::size_t i = 0; i < spotsX.size(); ++i) {
            GameObject& spot = world.CreateObject("Spot " + std::to_string(i), &yard.transform());
            spot.transform().SetPosition({spotsX[i], 0.0f, 0.0f});
            input.trailerSpots.push_back(&spot.transform());
            content::TrailerSpotDef def;
            def.trailer = trailer;
            map.yard.trailerSpots.push_back(def);
        }
        map.yard.proximityThreshold = 50.0f;
        content.maps = {map};
        managers = driving::AddTrailersAndYard(world, content, {input}, false);

        truck = &world.CreateObject("Truck");
        truck->SetTag("Player");
        truck->transform().SetPosition({60.0f, 0.0f, 60.0f});  // clear of the yard until placed
        truckBody = &truck->AddComponent<RigidBody>();
        truckBody->SetMass(7000.0f);
        // A low frame under the fifth wheel and the cab at the front, clear of a trailer's nose.
        auto& frame = truck->AddComponent<BoxCollider>();
        frame.SetSize({2.4f, 0.5f, 7.0f});
        frame.SetCenter({0.0f, 0.25f, 0.0f});
        frame.SetFriction(0.0f);
        auto& cab = truck->AddComponent<BoxCollider>();
        cab.SetSize({2.5f, 2.6f, 2.5f});
        cab.SetCenter({0.0f, 1.9f, 2.0f});
        truckController = &truck->AddComponent<VehicleController>();
        truckController->SetMaxDriveForce(12000.0f);
        truckController->SetMaxSpeedForward(86.4f);
        hitch = &truck->AddComponent<driving::TrailerHandler>();
        managers.coupling->activeTruckOverride = hitch;
        buttons = Subscription<bool>(driving::TrailerEvents::onTrailerButtonsChanged, [this](bool linked) {
            if (!linked) ++breaks;
        });
        Frames(2);
    }

    driving::TrailerData& Record(int i = 0) {
        return *managers.trailers->trailers.at(static_cast<std::size_t>(i));
    }
    driving::TrailerController& Trailer(int i = 0) { return *Record(i).controllerComp; }

    // Puts the truck facing `yawDegrees` with its hitch `gap` metres along +z from trailer i's kingpin.
    void PlaceTruckAhead(float gap, float yawDegrees = 0.0f, int i = 0) {
        const glm::vec3 kingpin = Record(i).containerGo->transform().position();
        const glm::quat rot = Transform::EulerToQuat({0.0f, yawDegrees, 0.0f});
        const glm::vec3 hitchLocal{0.0f, hitch->containerUpwardPos, hitch->containerForwardPos};
        const glm::vec3 target = glm::vec3(kingpin.x, kingpin.y, kingpin.z + gap);
        truck->transform().SetPositionAndRotation(target - rot * hitchLocal, rot);
        truckBody->SetVelocity(glm::vec3(0.0f));
        truckBody->SetAngularVelocity(glm::vec3(0.0f));
    }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    // Couples trailer i: truck backed up, scanned, linked and the slide finished.
    void Couple(int i = 0) {
        PlaceTruckAhead(0.5f, 0.0f, i);
        Frames(15);
        ASSERT_NE(hitch->trailerCandidate, nullptr);
        ASSERT_TRUE(managers.coupling->LinkTrailer());
        Frames(75);
        ASSERT_NE(hitch->SelfJoint(), nullptr);
    }
    // Drives the truck `metres` along its heading in `seconds`, speeding up and slowing down gently
    // (a third of the time each) as a driver would, then stops it.
    void Drive(float metres, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame);
        const glm::vec3 top = truck->transform().forward() * (metres / seconds * 1.5f);
        for (int f = 0; f < frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frames);
            const float share = std::min({1.0f, t * 3.0f, (1.0f - t) * 3.0f});
            const glm::vec3 v = top * share;
            truckBody->SetVelocity({v.x, truckBody->velocity().y, v.z});
            world.Frame(kFrame);
        }
        truckBody->SetVelocity(glm::vec3(0.0f));
        Frames(1);
    }
    // A violent jerk forwards: one frame at motorway speed from a standstill.
    void Yank() {
        truckBody->SetVelocity(truck->transform().forward() * 40.0f);
        Frames(1);
        truckBody->SetVelocity(glm::vec3(0.0f));
    }
    float KingpinGap() {
        return glm::distance(Record().containerGo->transform().position(),
                             truck->transform().TransformPoint(hitch->jointAnchorPos));
    }
};

}  // namespace hv::testing
