/*
 * Builds the shared look of a kind of traffic car and assembles single cars from it. PrepareMeshes
 * must run after the sizes are set and before cars are built, because BuildTrafficCar skips a
 * renderer whose mesh is empty. The assembled car carries a VehicleRefData record through which
 * other code reaches its body, horn, handler, wheels and lights.
 */
#include "traffic/traffic_car_template.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "traffic/ai_car_handler.h"
#include "traffic/vehicle_ref_data.h"

namespace hv {

// Filled slots are kept, so calling this again is harmless but does not follow a later change of
// size.
void TrafficCarTemplate::PrepareMeshes() {
    const float shellHeight = height * 0.55f;
    const float cabinLength = std::max(0.1f, (cabinEnd - cabinStart) * length);
    // The shares count from the front bumper. A cabin from 0.5 to 0.7 of a 4.6 m car is centred at
    // 4.6 * (0.5 - 0.6) = -0.46 m, behind the middle.
    const float cabinCentreZ = length * (0.5f - (cabinStart + cabinEnd) * 0.5f);  // +Z is the front
    if (!bodyMesh)
        bodyMesh =
            meshes::Box({width, shellHeight, length}, {0.0f, wheelRadius * 0.6f + shellHeight * 0.5f, 0.0f});
    // The cabin fills what is left between shell and roof. With the default sizes the shell ends
    // at 0.192 + 0.7975 = 0.99 m and the cabin reaches from there to 1.45 m.
    if (!cabinMesh)
        cabinMesh = meshes::Box({width * 0.9f, height - wheelRadius * 0.6f - shellHeight, cabinLength},
                                {0.0f, (height + wheelRadius * 0.6f + shellHeight) * 0.5f, cabinCentreZ});
    if (!wheelMesh) wheelMesh = meshes::Wheel(wheelRadius, 0.25f, 12);
    // Slightly wider than the body, so the strip shows at the sides too.
    if (!lightMesh) lightMesh = meshes::Box({width * 1.02f, 0.12f, 0.12f});
    if (!paint) paint = Material::Lit({1.0f, 1.0f, 1.0f, 1.0f}, "car paint");
    if (!glass) {
        glass = Material::Lit({0.18f, 0.22f, 0.27f, 1.0f}, "car glass");
        glass->specular = 0.8f;
    }
    if (!tyre) tyre = Material::Lit({1.0f, 1.0f, 1.0f, 1.0f}, "car wheel");
    if (!lightsOn) {
        lightsOn = Material::Lit({1.0f, 0.55f, 0.1f, 1.0f}, "hazard on");
        lightsOn->emissive = {2.0f, 1.0f, 0.1f};
    }
    if (!lightsOff) lightsOff = Material::Lit({0.45f, 0.3f, 0.15f, 1.0f}, "hazard off");
}

GameObject& BuildTrafficCar(World& world, const TrafficCarTemplate& car, const glm::vec3& position,
                            const glm::quat& rotation) {
    GameObject& root = world.CreateObject("TrafficCar " + car.name);
    // Wired while inactive so components wake with their references set, as a scene loader would.
    root.SetActive(false);
    // The coupling looks for this tag to tell a knock from traffic.
    root.SetTag("AI");
    root.transform().SetPositionAndRotation(position, rotation);
    Transform& t = root.transform();

    auto& body = root.AddComponent<RigidBody>();
    body.SetMass(car.mass);
    // A kinematic body without gravity is moved by code, and contacts do not push it while it
    // stays so.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& box = root.AddComponent<BoxCollider>();
    // The box is raised off the road but still ends at the roof: by default it spans 0.096 m to
    // 1.45 m.
    box.SetSize({car.width, car.height - car.wheelRadius * 0.3f, car.length});
    box.SetCenter({0.0f, (car.height + car.wheelRadius * 0.3f) * 0.5f, 0.0f});
    auto& horn = root.AddComponent<AudioSource>();
    horn.SetSpatial(true);
    auto& handler = root.AddComponent<AICarHandler>();
    auto& ref = root.AddComponent<VehicleRefData>();
    ref.rigidbody = &body;
    ref.hornAudio = &horn;
    ref.carHandlerScript = &handler;
    ref.colliderObj = &root;

    const glm::vec4 paint =
        car.paints.empty() ? glm::vec4(1.0f) : car.paints[world.objects().size() % car.paints.size()];
    if (car.bodyMesh) {
        GameObject& shell = world.CreateObject("Body", &t);
        shell.AddComponent<MeshRenderer>(car.bodyMesh, car.paint).tint = paint;
    }
    if (car.cabinMesh) {
        GameObject& cabin = world.CreateObject("Cabin", &t);
        cabin.AddComponent<MeshRenderer>(car.cabinMesh, car.glass);
    }
    // The larger inset wins, keeping big wheels inside the body ends. By default that is 4.6 *
    // 0.17 = 0.78 m, which puts the axles 1.52 m from the middle.
    const float axle = car.length * 0.5f - std::max(car.wheelRadius * 1.6f, car.length * 0.17f);
    const float track = car.width * 0.5f - 0.12f;
    // This order is also the order in ref.wheels: the front pair, then the rear, with -x first in
    // both.
    for (const glm::vec2 corner : {glm::vec2(-track, axle), glm::vec2(track, axle), glm::vec2(-track, -axle),
                                   glm::vec2(track, -axle)}) {
        GameObject& wheel = world.CreateObject("Wheel", &t);
        wheel.transform().SetLocalPosition({corner.x, car.wheelRadius, corner.y});
        // The wheel object is made and recorded even without a mesh, so ref.wheels still gets four
        // entries.
        if (car.wheelMesh) wheel.AddComponent<MeshRenderer>(car.wheelMesh, car.tyre);
        ref.wheels.push_back(&wheel.transform());
    }
    // Both light objects start at this one place on the tail, which AICarHandler relies on when it
    // swaps them.
    const glm::vec3 lightsAt{0.0f, car.wheelRadius * 0.6f + car.height * 0.45f, -car.length * 0.5f};
    GameObject& lit = world.CreateObject("HazardLightsOn", &t);
    GameObject& unlit = world.CreateObject("HazardLightsOff", &t);
    lit.transform().SetLocalPosition(lightsAt);
    unlit.transform().SetLocalPosition(lightsAt);
    if (car.lightMesh) {
        lit.AddComponent<MeshRenderer>(car.lightMesh, car.lightsOn).castShadows = false;
        unlit.AddComponent<MeshRenderer>(car.lightMesh, car.lightsOff).castShadows = false;
    }
    ref.hazardLightsOn = &lit.transform();
    ref.hazardLightsOff = &unlit.transform();
    root.SetActive(true);
    return root;
}

}  // namespace hv
