// Physics cost on a busy road: one truck with its trailer among 200 traffic cars, and ray cast batches.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

using namespace hv;

// Front wheels steer and no others do; drive is chosen separately, so the truck below is
// rear-driven and the trailer's wheels do neither. All wheels share one suspension tuning.
WheelSettings Wheel(glm::vec3 position, bool front, bool drive) {
    WheelSettings w;
    w.position = position;
    w.radius = 0.5f;
    w.suspensionRestLength = 0.4f;
    w.springRate = 200000.0f;
    w.damperCompression = 12000.0f;
    w.damperRelaxation = 16000.0f;
    w.steer = front;
    w.drive = drive;
    return w;
}

struct BusyRoad {
    World world;
    // As a member initialiser this runs before the constructor body, so the physics world exists
    // when the first collider is added. It needs world, which must therefore stay declared above
    // it.
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    VehicleController* truck = nullptr;

    BusyRoad() {
        auto& ground = world.CreateObject("Road");
        // Half of the 1 m thick box lies below its centre and half above, which puts the road's
        // surface at y = 0. The other heights count from there.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({4000, 1, 4000});

        auto& t = world.CreateObject("Truck");
        // 0.9 is the wheels' rest length plus radius (0.4 + 0.5), so the truck starts with its
        // wheels at the road instead of dropping onto it.
        t.transform().SetPosition({0, 0.9f, 0});
        auto& tb = t.AddComponent<BoxCollider>();
        tb.SetSize({2.4f, 1.2f, 7});
        tb.SetCenter({0, 0.6f, 0});
        t.AddComponent<RigidBody>().SetMass(8000);
        truck = &t.AddComponent<VehicleController>();
        truck->SetWheels({Wheel({-1.1f, 0, 2.6f}, true, false), Wheel({1.1f, 0, 2.6f}, true, false),
                          Wheel({-1.1f, 0, -2.6f}, false, true), Wheel({1.1f, 0, -2.6f}, false, true)});
        truck->SetMaxDriveForce(40000);

        auto& trailer = world.CreateObject("Trailer");
        trailer.transform().SetPosition({0, 2.1f, -7.5f});
        auto& trb = trailer.AddComponent<BoxCollider>();
        trb.SetSize({2.4f, 1, 9});
        trb.SetCenter({0, 0.6f, 0});
        auto& trailerBody = trailer.AddComponent<RigidBody>();
        trailerBody.SetMass(4000);
        trailer.AddComponent<TrailerWheels>().SetWheels(
            {Wheel({-1.1f, -0.3f, -3.5f}, false, false), Wheel({1.1f, -0.3f, -3.5f}, false, false)});
        auto& joint = t.AddComponent<ConfigurableJoint>();
        joint.SetConnectedBody(&trailerBody);
        // In world space the anchor is (0, 0.9 + 1.2, -3), which is the trailer's origin height
        // and the front face of its box (-7.5 + 4.5 = -3). Moving either body means recomputing
        // this, or the locked joint starts out stretched.
        joint.SetAnchor({0, 1.2f, -3});
        // The joint's X axis points up, so the X limits below let the trailer swing 80 degrees to
        // each side.
        joint.SetAxis({0, 1, 0});
        joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
        joint.SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Locked);
        joint.SetLowAngularXLimit({-80});
        joint.SetHighAngularXLimit({80});
        joint.SetAngularYLimit({15});

        // Traffic in lanes on both sides of the truck, already moving.
        for (int i = 0; i < 200; ++i) {
            auto& car = world.CreateObject("Car");
            // Lanes 0 to 3 lie at x = -14, -10, -6 and -2; the extra 8 m moves lanes 4 to 7 to 10,
            // 14, 18 and 22.
            const float lane = static_cast<float>(i % 8) * 4.0f - 14.0f + (i % 8 >= 4 ? 8.0f : 0.0f);
            // Integer division gives 25 rows of eight, from z = 20 to 236. At 0.75, half the box
            // height, cars start resting on the road.
            car.transform().SetPosition({lane, 0.75f, 20.0f + static_cast<float>(i / 8) * 9.0f});
            // BM_Raycasts1000 filters on this same layer; change both together.
            car.SetLayer(8);
            car.AddComponent<BoxCollider>().SetSize({1.8f, 1.5f, 4.5f});
            auto& body = car.AddComponent<RigidBody>();
            body.SetMass(1200);
            body.SetVelocity({0, 0, 10});
        }
        truck->SetInput({0.2f, 1, 0, 0});
        // One simulated second, so that measurement starts with contacts and the joint already at
        // work.
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);
    }
    ~BusyRoad() {
        // Objects go first, while the physics world their bodies and colliders belong to still
        // exists. Left to the implicit order, physics would be destroyed before world.
        world.Clear();
        physics.reset();
    }
};

void BM_PhysicsStep_TruckTrailerAnd200Cars(benchmark::State& state) {
    BusyRoad road;
    const float step = road.physics->settings().fixedStep;
    // Steps physics directly, not through Frame, to keep the world's other work out of the time.
    // The scene moves on with each iteration.
    for (auto _ : state) road.physics->FixedStep(road.world, step);
    // Fixed text: it does not follow a change of the fixedStep setting.
    state.SetLabel("one 1/80 s step incl. sync and contacts");
}
BENCHMARK(BM_PhysicsStep_TruckTrailerAnd200Cars)->Unit(benchmark::kMicrosecond);

// Cars parked apart on the road, all asleep: what each costs a step when nothing moves. The counter is
// the step's time divided by the number of cars.
void BM_PhysicsStep_SleepingCars(benchmark::State& state) {
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    auto& ground = world.CreateObject("Road");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({4000, 1, 4000});
    const int cars = static_cast<int>(state.range(0));
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < cars; ++i) {
        auto& car = world.CreateObject("Car");
        // Rows of 40, so 1000 cars fill 25 rows. Spacing of 6 m by 9 m leaves gaps of 4.2 m and
        // 4.5 m, and no car touches another.
        car.transform().SetPosition(
            {static_cast<float>(i % 40) * 6.0f, 0.75f, static_cast<float>(i / 40) * 9.0f});
        car.SetLayer(8);
        car.AddComponent<BoxCollider>().SetSize({1.8f, 1.5f, 4.5f});
        auto& body = car.AddComponent<RigidBody>();
        body.SetMass(1200);
        bodies.push_back(&body);
    }
    // Five simulated seconds for the cars to come to rest and fall asleep.
    for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60.0);
    // One car still awake would add simulation work and spoil the per-car figure, so the run is
    // given up instead.
    for (RigidBody* b : bodies)
        if (!b->IsSleeping()) {
            state.SkipWithError("a parked car did not fall asleep");
            world.Clear();
            return;
        }
    const float step = physics->settings().fixedStep;
    for (auto _ : state) physics->FixedStep(world, step);
    // The rate is cars times iterations over time, and kInvert turns it into seconds per car: a 50
    // us step with 1000 cars reads as 50 ns.
    state.counters["per_car"] =
        benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.Clear();
}
BENCHMARK(BM_PhysicsStep_SleepingCars)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Raycasts1000(benchmark::State& state) {
    BusyRoad road;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Rays start 20 m up on a grid from x = -20 to 19 and z = 0 to 216, and reach 50 m
            // down, well past the road. Only cars count as hits. The scene is not stepped here, so
            // each iteration casts against the same positions.
            const glm::vec3 from{static_cast<float>(i % 40) - 20.0f, 20.0f,
                                 static_cast<float>(i / 40) * 9.0f};
            hits += road.physics->Raycast(from, {0, -1, 0}, 50.0f, LayerBit(8)).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

}  // namespace
