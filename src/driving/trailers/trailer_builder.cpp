#include "driving/trailers/trailer_builder.h"

#include <algorithm>
#include <string>

#include "core/content/content_defs.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/random_item_spawner.h"
#include "driving/trailers/trailer_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/content_sound.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {

namespace {

constexpr float kWheelRadius = 0.5f;
constexpr float kStakeSide = 0.12f;  // m, a side stake's square section
// A body grips with the average friction of all its colliders, so slippery stakes would make the
// whole deck slippery: they get the grip of the deck and legs together (0.6 and 0.9).
constexpr float kStakeFriction = 0.75f;
constexpr float kLegClearance =
    0.3f;  // m between the landing legs and level ground when hitched; a loaded truck sags

void Draw(GameObject& object, MeshPtr mesh, const glm::vec4& colour) {
    object.AddComponent<MeshRenderer>(std::move(mesh), Material::Lit(colour));
}

GameObject& Child(World& world, GameObject& parent, const std::string& name, const glm::vec3& local) {
    GameObject& child = world.CreateObject(name, &parent.transform());
    child.transform().SetLocalPosition(local);
    return child;
}

BoxCollider& Box(GameObject& object, const glm::vec3& size, const glm::vec3& centre, float friction = 0.6f) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(centre);
    box.SetFriction(friction);
    return box;
}

std::vector<RandomItemSpawner*> BuildLayout(World& world, GameObject& root,
                                            const content::CargoLayoutDef& layout,
                                            const content::LoadedContent& content, const glm::vec3& pivot,
                                            const std::string& prefix, bool meshes) {
    std::vector<RandomItemSpawner*> spawners;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const content::CargoSlotDef& slot = layout[i];
        GameObject& at = Child(world, root, prefix + " slot " + std::to_string(i), slot.position - pivot);
        at.transform().SetLocalScale(slot.scale);
        auto& spawner = at.AddComponent<RandomItemSpawner>();
        spawner.buildMeshes = meshes;
        for (const std::string& name : slot.items) {
            if (const content::CargoItemDef* item = content.FindCargoItem(name))
                spawner.possibleSpawns.push_back(item);
            else
                log::Error("trailers: cargo item \"{}\" is not defined; the slot leaves it out", name);
        }
        spawners.push_back(&spawner);
    }
    return spawners;
}

// A sound the trailer plays from its own position, with its clip from the content's sound folder.
AudioSource& TrailerSound(World& world, GameObject& trailer, const char* name, const char* clip, bool loop) {
    auto& source = Child(world, trailer, name, glm::vec3(0.0f)).AddComponent<AudioSource>();
    source.SetSpatial(true);
    source.SetLoop(loop);
    if (AudioDevice* device = AudioDevice::Instance()) source.SetClip(LoadContentSound(*device, clip));
    return source;
}

}  // namespace

GameObject& BuildCargoItem(World& world, const content::CargoItemDef& def, bool meshes) {
    GameObject& item = world.CreateObject("Cargo " + def.name);
    item.SetLayer(CargoItemsLayer());
    auto& body = item.AddComponent<RigidBody>();
    body.SetMass(std::max(def.mass, 1.0f));
    body.SetAngularDrag(0.2f);
    // Cylinders collide as their bounding box: rolling logs would need a shape the hitch cannot hold.
    const glm::vec3 size = glm::max(def.size, glm::vec3(0.05f));
    Box(item, size, glm::vec3(0.0f), 0.8f);
    auto& rider = item.AddComponent<ParentOnEnter>();
    rider.simulatedWeight = std::min(800.0f, body.mass() * 2.0f);

    GameObject& model = Child(world, item, "Model", glm::vec3(0.0f));
    if (meshes) {
        if (def.shape == "cylinder") {
            const bool lengthwise = size.z >= size.y;
            const float length = lengthwise ? size.z : size.y;
            if (lengthwise)
                model.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
            Draw(model, meshes::Cylinder(size.x * 0.5f, length, 16), def.colour);
        } else {
            Draw(model, meshes::Box(size), def.colour);
        }
    }
    if (def.smashable) {
        GameObject& pieces = Child(world, item, "Pieces", glm::vec3(0.0f));
        if (meshes) {
            const glm::vec3 piece = size * 0.45f;
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 at{(i % 2 ? 0.25f : -0.25f) * size.x, -size.y * 0.5f + piece.y * 0.5f,
                                   (i / 2 ? 0.25f : -0.25f) * size.z};
                GameObject& p = Child(world, pieces, "Piece", at);
                Draw(p, meshes::Box(piece), def.colour * 0.8f);
            }
        }
        pieces.SetActive(false);
        auto& gib = item.AddComponent<GibHandler>();
        gib.originalObject = &model;
        gib.gibObject = &pieces;
        gib.originalRigidbody = &body;
        // Resting on the deck a heavy crate already presses with most of the default threshold, and the
        // crate above it adds its own: only a knock well beyond the load the item carries smashes it.
        constexpr float kKnockOverLoad = 15.0f;
        gib.smashForce =
            std::max(gib.smashForce, kKnockOverLoad * (body.mass() * 9.81f + rider.simulatedWeight));
    }
    return item;
}

GameObject& BuildTrailer(World& world, const content::TrailerDef& def, const content::LoadedContent& content,
                         bool meshes) {
    // Built inactive so the controller wakes with everything in place.
    GameObject& root = world.CreateObject("Trailer " + def.name);
    root.SetActive(false);
    const glm::vec3 pivot = def.kingpin;  // content positions are from the trailer's centre at ground level
    const float halfLength = def.length * 0.5f;
    const float deckThickness = 0.35f;

    auto& body = root.AddComponent<RigidBody>();
    // Drawn between physics steps like the truck that pulls it, so the two never shudder apart.
    body.SetInterpolation(Interpolation::Interpolate);
    body.SetMass(std::max(def.mass, 100.0f));
    body.SetDrag(0.02f);
    body.SetAngularDrag(0.1f);

    GameObject& chassis = Child(world, root, "Chassis", glm::vec3(0.0f, 0.0f, 0.0f) - pivot);
    std::vector<BoxCollider*> colliders;
    colliders.push_back(&Box(chassis, {def.width, deckThickness, def.length},
                             {0.0f, def.deckHeight - deckThickness * 0.5f, 0.0f}));
    // Landing legs under the nose: a parked trailer stands on them, a hitched one clears the ground.
    const float legHeight = std::max(def.deckHeight - deckThickness - kLegClearance, 0.2f);
    colliders.push_back(&Box(chassis, {def.width * 0.8f, legHeight, 0.3f},
                             {0.0f, kLegClearance + legHeight * 0.5f, halfLength - 2.5f}, 0.9f));
    // Side stakes, four a side, spread over the deck's middle so that even the shortest round load
    // spans two of them on each side.
    std::vector<glm::vec3> stakes;
    if (def.stakeHeight > 0.0f) {
        const float spread = std::max(halfLength - 1.5f, 0.5f);
        for (float side : {-1.0f, 1.0f})
            for (float along : {-0.75f, -0.25f, 0.25f, 0.75f})
                stakes.emplace_back(side * (def.width * 0.5f - kStakeSide * 0.5f),
                                    def.deckHeight + def.stakeHeight * 0.5f, along * spread);
        for (const glm::vec3& at : stakes)
            colliders.push_back(&Box(chassis, {kStakeSide, def.stakeHeight, kStakeSide}, at, kStakeFriction));
    }

    std::vector<WheelSettings> wheels;
    const float wheelY = kWheelRadius;
    for (float axleZ : {-halfLength + 1.6f, -halfLength + 2.9f}) {
        for (float side : {-1.0f, 1.0f}) {
            WheelSettings w;
            w.name = side < 0 ? "left" : "right";
            w.position = glm::vec3(side * (def.width * 0.5f - 0.35f), wheelY, axleZ) - pivot;
            w.radius = kWheelRadius;
            w.width = 0.5f;
            w.suspensionRestLength = 0.35f;
            w.springRate = std::max(60000.0f, def.mass * 30.0f);
            w.steer = false;
            w.drive = false;
            w.brake = true;
            wheels.push_back(w);
            if (meshes) {
                GameObject& wheel = Child(world, root, "Wheel " + w.name, w.position);
                Draw(wheel, meshes::Wheel(kWheelRadius, 0.5f), glm::vec4(1.0f));
            }
        }
    }
    auto& rolling = root.AddComponent<TrailerWheels>();
    rolling.SetWheels(wheels);
    rolling.SetAntiRoll(20000.0f);
    rolling.SetGroundMask(~(LayerBit(CargoItemsLayer()) | LayerBit(TruckLayer())));

    if (meshes) {
        GameObject& deck = Child(world, chassis, "Deck", {0.0f, def.deckHeight - deckThickness * 0.5f, 0.0f});
        Draw(deck, meshes::Box({def.width, deckThickness, def.length}), def.colour);
        GameObject& legs =
            Child(world, chassis, "Legs", {0.0f, kLegClearance + legHeight * 0.5f, halfLength - 2.5f});
        Draw(legs, meshes::Box({def.width * 0.8f, legHeight, 0.3f}), def.colour * 0.7f);
        for (std::size_t i = 0; i < stakes.size(); ++i) {
            GameObject& stake = Child(world, chassis, "Stake " + std::to_string(i + 1), stakes[i]);
            Draw(stake, meshes::Box({kStakeSide, def.stakeHeight, kStakeSide}), def.colour * 0.6f);
        }
        GameObject& plate = Child(world, root, "Kingpin plate", {0.0f, 0.02f, 0.0f});
        Draw(plate, meshes::Box({1.2f, 0.1f, 1.2f}), glm::vec4(0.15f, 0.15f, 0.15f, 1.0f));
    }

    auto& controller = root.AddComponent<TrailerController>();
    controller.wheels = &rolling;
    controller.hydraulicSound = &TrailerSound(world, root, "HydraulicSound", "hydraulic", true);
    controller.trailerSnapSound = &TrailerSound(world, root, "TrailerSnapSound", "trailer_snap", false);
    controller.boxColliders = colliders;
    controller.cargoAreaCentre = glm::vec3(0.0f, def.deckHeight + 1.5f, 0.0f) - pivot;
    controller.cargoAreaSize = glm::vec3(def.width + 0.6f, 3.4f, def.length + 0.6f);
    for (std::size_t i = 0; i < def.cargoLayouts.size(); ++i)
        controller.regularItemSpawnerGroups.push_back({BuildLayout(
            world, root, def.cargoLayouts[i], content, pivot, "Layout " + std::to_string(i), meshes)});
    for (std::size_t i = 0; i < def.specialLayouts.size(); ++i)
        controller.specialItemSpawnerGroups.push_back({BuildLayout(
            world, root, def.specialLayouts[i], content, pivot, "Special " + std::to_string(i), meshes)});
    if (def.cargoLayouts.empty())
        log::Warn("trailers: \"{}\" has no cargo layout; it will travel empty", def.name);
    return root;
}

}  // namespace hv::driving
