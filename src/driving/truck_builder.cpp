/*
 * Turns a truck definition into a complete object tree in the world and returns a record that
 * points into it. Sizes are clamped first, and colliders, wheels, lamps and drawn parts are then
 * all placed from those same numbers, so physics and looks agree. The root is switched off before
 * its components are added and is still off on return, so waking the truck is left to the caller.
 * Wheel positions flow from the controller into the drawn look, which hands back the wheel
 * transforms to animate. Without meshes the lamps and physics are still built, but nothing is
 * drawn.
 */
#include "driving/truck_builder.h"

#include <algorithm>

#include "core/content/layer_names.h"
#include "driving/damage_handler.h"
#include "driving/siren_handler.h"
#include "driving/truck_look.h"
#include "driving/truck_sounds.h"
#include "driving/truck_wheel_visuals.h"
#include "driving/vehicle_handler.h"
#include "driving/vehicle_nitro.h"
#include "driving/water_collision_handler.h"
#include "driving/water_detection_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/tyre_effects.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_damage.h"

namespace hv::driving {

namespace {

// Also the height of the wheel centres, so at rest position the tyres just touch y = 0, the ground
// level the other heights count from.
constexpr float kWheelRadius = 0.5f;  // m
constexpr float kChassisHeight = 1.2f;
constexpr float kChassisFloor = 0.55f;  // underside of the chassis above the ground at rest

// Front wheels steer; rear wheels carry both the drive and the handbrake. Springs, dampers and
// friction are the same on both axles.
WheelSettings TruckWheel(glm::vec3 position, bool front) {
    WheelSettings w;
    w.name = front ? "front" : "rear";
    w.position = position;
    w.radius = kWheelRadius;
    w.width = 0.4f;
    w.suspensionRestLength = 0.4f;
    w.springRate = 200000.0f;
    w.damperCompression = 12000.0f;
    w.damperRelaxation = 16000.0f;
    w.friction = 1.2f;
    w.steer = front;
    w.drive = !front;
    w.handbrake = !front;
    return w;
}

GameObject& Child(World& world, Transform& parent, const char* name, const glm::vec3& at) {
    GameObject& go = world.CreateObject(name, &parent);
    go.transform().SetLocalPosition(at);
    return go;
}

// The light is made with or without meshes; the lens is read only when meshes is true, so callers
// may pass a null material otherwise.
GameObject& AddLamp(World& world, Transform& parent, const char* name, const glm::vec3& at,
                    const glm::vec3& colour, float range, bool meshes, const MaterialPtr& lens) {
    GameObject& lamp = Child(world, parent, name, at);
    auto& light = lamp.AddComponent<Light>();
    light.type = Light::Type::Point;
    light.colour = colour;
    light.intensity = 1.5f;
    light.range = range;
    if (meshes) {
        static const MeshPtr lensMesh = meshes::Box({0.35f, 0.2f, 0.08f});  // every lamp of every truck
        lamp.AddComponent<MeshRenderer>(lensMesh, lens).castShadows = false;
    }
    return lamp;
}

MaterialPtr Glow(const glm::vec4& colour, const glm::vec3& emissive, const char* name) {
    MaterialPtr m = Material::Lit(colour, name);
    m->emissive = emissive;
    return m;
}

// Matches the whole name: a siren listed under a different spelling counts as absent here.
bool HasSiren(const content::TruckDef& def, const char* kind) {
    return std::find(def.sirens.begin(), def.sirens.end(), kind) != def.sirens.end();
}

}  // namespace

std::unique_ptr<VehicleData> BuildTruck(World& world, const content::TruckDef& def, int index,
                                        const TruckBuildOptions& options) {
    // An explicit layer wins, and 0 counts as explicit. Otherwise the truck layer is looked up by
    // name, and a failed lookup (a negative index) becomes layer 0.
    const int layer =
        options.layer >= 0 ? options.layer : std::max(0, LayerNames::Find(content::kTruckLayerName));
    // Minimum sizes keep the boxes below valid for a sparse definition: the cab height is at least
    // 0.55 + 1.2 + 0.5 = 2.25 m, which leaves a cab box no less than 0.5 m tall.
    const float length = std::max(def.length, 3.0f);
    const float width = std::max(def.width, 1.5f);
    const float cabHeight = std::max(def.cabHeight, kChassisFloor + kChassisHeight + 0.5f);

    GameObject& root = world.CreateObject("Truck " + def.name);
    // Wired while inactive so every component wakes with its references set, as a scene loader would.
    root.SetActive(false);
    root.SetTag("Player");
    root.SetLayer(layer);
    Transform& t = root.transform();

    // The lower box spans y = 0.55 to 1.75 over the full length; the cab box stands on top of it.
    auto& chassis = root.AddComponent<BoxCollider>();
    chassis.SetSize({width, kChassisHeight, length});
    chassis.SetCenter({0.0f, kChassisFloor + kChassisHeight * 0.5f, 0.0f});
    // The cab takes 35% of the length up to 2.4 m: 2.1 m on a 6 m truck, and the cap applies from
    // about 6.9 m. Its front face is flush with the chassis front.
    const float cabLength = std::min(2.4f, length * 0.35f);
    const float cabFront = length * 0.5f;
    GameObject& cab = Child(world, t, "Cab", {0.0f, 0.0f, cabFront - cabLength * 0.5f});
    cab.SetLayer(layer);
    // What is left of the cab height above the chassis box. At a cab height of 2.8 m this is 1.05
    // m, centred at y = 2.275, so the top lands exactly on 2.8.
    const float cabBoxHeight = cabHeight - kChassisFloor - kChassisHeight;
    auto& cabBox = cab.AddComponent<BoxCollider>();
    cabBox.SetSize({width * 0.95f, cabBoxHeight, cabLength});
    cabBox.SetCenter({0.0f, kChassisFloor + kChassisHeight + cabBoxHeight * 0.5f, 0.0f});

    auto& body = root.AddComponent<RigidBody>();
    // Drawn between physics steps, so the truck glides at any frame rate instead of stepping at 80 Hz.
    body.SetInterpolation(Interpolation::Interpolate);
    body.SetMass(std::max(def.mass, 500.0f));
    // At 0.8 m this lies below the chassis box's middle (1.15 m), which makes the truck harder to
    // tip in turns.
    body.SetCenterOfMass({0.0f, kChassisFloor + 0.25f, 0.0f});

    auto& controller = root.AddComponent<VehicleController>();
    // Axles sit 1.1 m in from each end and wheels 0.25 m in from each side: a 6 m by 2.4 m truck
    // gets axles at z = ±1.9 and wheels at x = ±0.95.
    const float axle = length * 0.5f - 1.1f;
    const float track = width * 0.5f - 0.25f;
    // Keep this order, front pair then rear pair. The drawn look takes index 0 as a front wheel,
    // index 2 as a rear one, and gives twin tyres to index 2 and up.
    controller.SetWheels(
        {TruckWheel({-track, kWheelRadius, axle}, true), TruckWheel({track, kWheelRadius, axle}, true),
         TruckWheel({-track, kWheelRadius, -axle}, false), TruckWheel({track, kWheelRadius, -axle}, false)});
    // The drive force is per truck; a loaded truck needs more to climb, so it scales with mass.
    controller.SetMaxDriveForce(def.maxDriveForce * std::max(1.0f, def.mass / 2000.0f));
    // The definition holds m/s and the controller takes km/h: 25 m/s becomes 90. Reverse is capped
    // at 25 km/h, or at the forward speed on a truck slower than that.
    controller.SetMaxSpeedForward(def.topSpeed * 3.6f);
    controller.SetMaxSpeedReverse(std::min(def.topSpeed * 3.6f, 25.0f));
    // Brakes, handbrake and anti-roll all grow in proportion to mass, so a heavy truck does not
    // stop or lean worse just for its weight.
    controller.SetBrakeForce(def.mass * 8.0f);
    controller.SetHandbrakeForce(def.mass * 5.0f);
    controller.SetAntiRoll(def.mass * 5.0f);
    // The wheels stand on everything but the truck's own layer, water and triggers. Without named layers
    // (tools, tests) the truck shares layer 0 with the ground, so nothing is left out.
    LayerMask ground = layer > 0 ? kAllLayers & ~LayerBit(layer) : kAllLayers;
    // Loose cargo and UI are left out as well, so a wheel does not ride up on a dropped item. A
    // layer name that is not found gives a negative index and must be skipped before it reaches
    // LayerBit.
    for (const char* ignored : {"Water", "Triggers", "UI", "CargoItems"})
        if (const int l = LayerNames::Find(ignored); l >= 0) ground &= ~LayerBit(l);
    controller.SetGroundMask(ground);

    auto& damage = root.AddComponent<VehicleDamage>();
    const float panelY = kChassisFloor + kChassisHeight * 0.6f;
    // One panel at the middle of each side of the chassis box, all at y = 1.27.
    damage.SetPanels({{"front", {0.0f, panelY, length * 0.5f}, 1.4f, 0.3f},
                      {"rear", {0.0f, panelY, -length * 0.5f}, 1.4f, 0.3f},
                      {"left", {-width * 0.5f, panelY, 0.0f}, 1.8f, 0.25f},
                      {"right", {width * 0.5f, panelY, 0.0f}, 1.8f, 0.25f}});
    auto& audio = root.AddComponent<VehicleAudio>();
    // One flag per known siren sound. A truck whose list holds only other names gets three false
    // flags here but still gets the light bar further down, which asks only whether the list is
    // empty.
    audio.SetSounds(TruckSounds(HasSiren(def, "Stinger"), HasSiren(def, "Wail"), HasSiren(def, "Yelp")));
    root.AddComponent<TyreEffects>();
    root.AddComponent<WaterCollisionHandler>();
    root.AddComponent<WaterDetectionHandler>();
    auto& impacts = root.AddComponent<DamageHandler>();
    impacts.damageLayers = options.damageLayers;
    root.AddComponent<VehicleNitro>();
    auto& siren = root.AddComponent<SirenHandler>();

    // The record refers to the root and its components rather than holding copies, so it is of use
    // only while the truck's objects exist.
    auto data = std::make_unique<VehicleData>();
    data->truckName = def.name;
    data->vehicleIndexOnVehicleManagerList = index;
    data->container = &root;
    data->selfRigidbody = &body;
    data->controller = &controller;
    data->audio = &audio;
    data->siren = &siren;
    data->arbitrarySpeedValuePercent = def.speedPercent;
    data->arbitraryAccelerationValuePercent = def.accelerationPercent;
    data->arbitraryHandlingValuePercent = def.handlingPercent;
    data->mileageNeededToUse = def.mileageNeededToUse;
    data->priceToUnlock = def.priceToUnlock;
    data->truckImageSpriteName = def.imageSprite;
    data->containerForwardPos = def.hitchForward;
    data->containerUpwardPos = def.hitchUpward;
    data->jointAnchorPos = def.jointAnchor;
    data->connectedMassScale = def.connectedMassScale;
    data->fuelTankMiles = def.fuelTankMiles;

    GameObject& chase = Child(world, t, "Camera3rdPerson", def.camera3rdPerson);
    GameObject& cabView = Child(world, t, "Camera1stPerson", def.camera1stPerson);
    data->camera3rdPerson = &chase.transform();
    data->camera1stPerson = &cabView.transform();

    // Both sit at the root's origin, so parts placed under them use plain truck coordinates. The
    // interior starts switched off, leaving the outside view.
    GameObject& exterior = Child(world, t, "Body", glm::vec3(0.0f));
    GameObject& interior = Child(world, t, "Interior", glm::vec3(0.0f));
    interior.SetActive(false);
    data->vehicleBody = &exterior;
    data->vehicleInteriorBody = &interior;

    const MaterialPtr headLens =
        options.meshes ? Glow({1.0f, 1.0f, 0.9f, 1.0f}, {3.0f, 3.0f, 2.6f}, "head light") : nullptr;
    const MaterialPtr tailLens =
        options.meshes ? Glow({0.8f, 0.05f, 0.05f, 1.0f}, {2.0f, 0.1f, 0.1f}, "tail light") : nullptr;
    std::vector<Transform*> wheelVisuals;
    // Uses the clamped sizes, not the raw definition, and the wheel positions read back from the
    // controller, so the drawn body fits the colliders and each drawn wheel sits on its physical
    // one.
    TruckFrame frame;
    frame.length = length;
    frame.width = width;
    frame.cabHeight = cabHeight;
    frame.wheelRadius = kWheelRadius;
    frame.hitchForward = def.hitchForward;
    frame.hitchUpward = def.hitchUpward;
    for (const WheelSettings& w : controller.wheels()) frame.wheels.push_back(w.position);
    if (options.meshes)
        wheelVisuals = BuildTruckLook(world, exterior.transform(), interior.transform(), def, frame);
    // Empty when meshes are off, so a headless truck has no wheel animation component.
    if (!wheelVisuals.empty()) root.AddComponent<TruckWheelVisuals>().wheels = wheelVisuals;

    // 1.05 m up and 5 cm beyond the body's ends, so the lenses are not buried in the bumper area
    // or the rear light bar.
    const float lampY = kChassisFloor + 0.5f;
    AddLamp(world, exterior.transform(), "HeadLightL", {-width * 0.35f, lampY, length * 0.5f + 0.05f},
            {1.0f, 0.95f, 0.85f}, 25.0f, options.meshes, headLens);
    AddLamp(world, exterior.transform(), "HeadLightR", {width * 0.35f, lampY, length * 0.5f + 0.05f},
            {1.0f, 0.95f, 0.85f}, 25.0f, options.meshes, headLens);
    AddLamp(world, exterior.transform(), "TailLightL", {-width * 0.4f, lampY, -length * 0.5f - 0.05f},
            {1.0f, 0.1f, 0.05f}, 6.0f, options.meshes, tailLens);
    AddLamp(world, exterior.transform(), "TailLightR", {width * 0.4f, lampY, -length * 0.5f - 0.05f},
            {1.0f, 0.1f, 0.05f}, 6.0f, options.meshes, tailLens);

    if (!def.sirens.empty()) {
        // Red and blue alternate: each is lit for a quarter second of a half-second cycle.
        // On the cab roof just behind the windscreen, wherever the cab sits along the truck.
        const float roofY = cabHeight + 0.12f;
        // The layout is pure arithmetic, so asking for it again matches the drawn cab and also
        // works when nothing was drawn.
        const float barZ = LayOutTruck(def, frame).cabFront - 0.6f;
        const MaterialPtr red =
            options.meshes ? Glow({0.9f, 0.1f, 0.1f, 1.0f}, {4.0f, 0.2f, 0.2f}, "siren red") : nullptr;
        const MaterialPtr blue =
            options.meshes ? Glow({0.1f, 0.2f, 0.9f, 1.0f}, {0.2f, 0.4f, 4.0f}, "siren blue") : nullptr;
        GameObject& redLamp = AddLamp(world, exterior.transform(), "SirenRed", {-width * 0.25f, roofY, barZ},
                                      {1.0f, 0.1f, 0.1f}, 12.0f, options.meshes, red);
        GameObject& blueLamp = AddLamp(world, exterior.transform(), "SirenBlue", {width * 0.25f, roofY, barZ},
                                       {0.15f, 0.3f, 1.0f}, 12.0f, options.meshes, blue);
        // Both lamps start dark. Red goes in first, and the timing lists below rely on that order.
        for (GameObject* light : {&redLamp, &blueLamp}) {
            light->SetActive(false);
            siren.sirenLights.push_back(light);
        }
        // Entry 0 is red, entry 1 blue. Each lamp's three values add up to 0.5 s (0 + 0.25 + 0.25
        // and 0.25 + 0.25 + 0); if the sums differed, the two would drift out of step.
        siren.sirenTimingsStart = {0.0f, 0.25f};
        siren.sirenTimingsEnd = {0.25f, 0.25f};
        siren.sirenTimingsWait = {0.25f, 0.0f};
    }

    auto& handler = root.AddComponent<VehicleHandler>();
    handler.mapSize = options.wrapMapSize;
    data->carScript = &handler;
    return data;
}

}  // namespace hv::driving
