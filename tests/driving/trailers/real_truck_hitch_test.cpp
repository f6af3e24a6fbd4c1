// The shipped trucks on the shipped trailers: built the way the game scene builds them, coupled through
// the real slide and joint, then hauled on their own engine. Guards the hitch against blowing up once
// the trailer lands on the fifth wheel.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driving/trailers/physics_layer_names.h"
#include "driving/truck_builder.h"
#include "driving/vehicle_data.h"
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

using driving::TrailerCouplingManager;

struct HitchCase {
    int truck;
    std::string trailer;
};

std::string CaseName(const ::testing::TestParamInfo<HitchCase>& info) {
    std::string name = "truck" + std::to_string(info.param.truck) + "_" + info.param.trailer;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class RealTruckHitchTest : public ::testing::TestWithParam<HitchCase> {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    Random random{7};
    ScopedInstance<Random> randomInstance{&random};
    hv::test::FakeIngameMessages messages;
    ScopedInstance<core::IngameMessageManagerSeam> messagesInstance{&messages};
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    driving::TrailerSceneManagers managers;
    std::unique_ptr<driving::VehicleData> truck;
    driving::TrailerHandler* hitch = nullptr;

    void SetUp() override {
        GameObject& ground = world.CreateObject("Ground");
        auto& box = ground.AddComponent<BoxCollider>();
        box.SetSize({2000.0f, 1.0f, 2000.0f});
        box.SetCenter({0.0f, -0.5f, 0.0f});

        content::LoadedContent content = ShippedContent();
        content.missions.clear();
        content::MapDef map;
        GameObject& yard = world.CreateObject("Yard");
        driving::YardMapInput input;
        input.yardCenter = &world.CreateObject("Yard Center", &yard.transform()).transform();
        GameObject& spot = world.CreateObject("Spot", &yard.transform());
        input.trailerSpots.push_back(&spot.transform());
        content::TrailerSpotDef def;
        def.trailer = GetParam().trailer;
        map.yard.trailerSpots.push_back(def);
        map.yard.proximityThreshold = 50.0f;
        content.maps = {map};
        managers = driving::AddTrailersAndYard(world, content, {input}, false);

        const content::TruckDef& truckDef = content.trucks.at(static_cast<std::size_t>(GetParam().truck));
        driving::TruckBuildOptions options;
        options.meshes = false;
        options.layer = driving::TruckLayer();
        truck = driving::BuildTruck(world, truckDef, GetParam().truck, options);
        GameObject& root = *truck->container;
        root.transform().SetPosition({60.0f, 0.0f, 60.0f});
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
    RigidBody& TruckBody() { return *truck->selfRigidbody; }
    RigidBody& TrailerBody() { return *Record().controllerComp->Body(); }
    Transform& TruckAt() { return truck->container->transform(); }
    Transform& TrailerAt() { return Record().controllerComp->transform(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    void Drive(float throttle, float brake, float steer = 0.0f) {
        VehicleInput in;
        in.throttle = throttle;
        in.brake = brake;
        in.steer = steer;
        truck->controller->SetInput(in);
    }

    // The truck's hitch a little ahead of the kingpin, nose along the trailer, at rest.
    void BackUp() {
        const glm::vec3 kingpin = TrailerAt().position();
        const glm::vec3 along = TrailerAt().forward();
        const glm::vec3 hitchLocal{0.0f, 0.0f, hitch->containerForwardPos};
        glm::vec3 at = kingpin + along * 0.5f - TrailerAt().rotation() * hitchLocal;
        at.y = TruckAt().position().y;
        TruckAt().SetPositionAndRotation(at, TrailerAt().rotation());
        TruckBody().SetVelocity(glm::vec3(0.0f));
        TruckBody().SetAngularVelocity(glm::vec3(0.0f));
        Frames(30);
    }

    // Speeds sane and the trailer's kingpin on the hitch, its body behind the truck.
    void ExpectSane(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_LT(glm::length(TruckBody().velocity()), 25.0f);
        EXPECT_LT(glm::length(TrailerBody().velocity()), 25.0f);
        EXPECT_LT(glm::length(TrailerBody().angularVelocity()), 5.0f);
        const glm::vec3 anchor = TruckAt().TransformPoint(hitch->jointAnchorPos);
        EXPECT_LT(glm::distance(anchor, TrailerAt().position()), 0.5f);
        // The trailer's middle lies behind the hitch, along the truck's tail.
        const glm::vec3 middle = TrailerAt().TransformPoint({0.0f, 0.0f, -5.0f});
        EXPECT_LT(glm::dot(middle - anchor, TruckAt().forward()), -3.0f);
        EXPECT_GT(TruckAt().up().y, 0.9f);
        EXPECT_GT(TrailerAt().up().y, 0.9f);
    }
};

TEST_P(RealTruckHitchTest, CouplesAndHaulsAThousandStepsAtLowSpeed) {
    BackUp();
    for (int i = 0; i < 15 && hitch->trailerCandidate == nullptr; ++i) Frames(1);
    ASSERT_NE(hitch->trailerCandidate, nullptr);
    ASSERT_TRUE(managers.coupling->LinkTrailer());
    Frames(90);  // the slide and the joint
    ASSERT_NE(hitch->SelfJoint(), nullptr);
    ExpectSane("right after the link");

    // A slow pull away, gentle S-bends, a stop; about a thousand physics steps in all.
    float top = 0.0f;
    for (int step = 0; step < 1000; ++step) {
        const float speed = glm::dot(TruckBody().velocity(), TruckAt().forward());
        top = std::max(top, speed);
        const float steer = 0.3f * std::sin(static_cast<float>(step) * 0.01f);
        if (step < 850)
            Drive(speed < 4.0f ? 0.5f : 0.0f, speed > 5.0f ? 0.3f : 0.0f, steer);
        else
            Drive(0.0f, speed > 0.3f ? 1.0f : 0.0f);
        Frames(1);
        if (step % 100 == 99) ExpectSane("after " + std::to_string(step + 1) + " steps");
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(top, 2.0f) << "the truck never pulled the trailer away";
    EXPECT_NE(hitch->SelfJoint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedTrucksAndTrailers, RealTruckHitchTest,
                         ::testing::Values(HitchCase{0, "flatbed"}, HitchCase{1, "log-trailer"},
                                           HitchCase{2, "lowboy"}, HitchCase{0, "container-chassis"}),
                         CaseName);

}  // namespace
}  // namespace hv::testing
