#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/content/content_defs.h"
#include "roads/lane_records.h"

namespace hv {

class GameObject;
class Transform;
class World;
class CollisionMatrix;
class PhysicsWorld;

struct WorldBuildOptions {
    // Meshes and materials for the renderer; off for headless tools that only need objects and colliders.
    bool meshes = true;
    // Lane marker objects with their lane components (what traffic drives on).
    bool laneMarkers = true;
    // Each map's scenery (ground, road surfaces, buildings, trees, street furniture, water) is built the
    // first time its root becomes active instead of at once (app::MapScenery). The content must then
    // outlive the World: the build reads it when the map is entered.
    bool sceneryWhenEntered = false;
};

// What BuildWorld made, for the scene assembly to hand to the managers.
struct BuiltMap {
    GameObject* root = nullptr;  // inactive until the map is entered
    Transform* spawnPoint = nullptr;
    MapTrafficData traffic;
    Transform* yardCenter = nullptr;
    Transform* goToYardPoint = nullptr;
    Transform* yardGate = nullptr;  // outside the way in, facing out; missing when the map names none
    Transform* showroomCamera = nullptr;
    Transform* podium = nullptr;
    std::vector<Transform*> trailerSpots;
    std::vector<GameObject*> destinations;  // each with its drop-off zone box (a trigger) and marker
    std::vector<GameObject*> fuelStations;
    std::vector<Transform*> cameraPoints;  // named "Camera <name>"
};

struct BuiltWorld {
    std::vector<BuiltMap> maps;  // index = map id
    // Finds a named camera point of one map.
    Transform* FindCameraPoint(int mapId, const std::string& name) const;
};

// Turns loaded content into scene objects: one root per map (all inactive), holding ground, road
// surfaces with their colliders on layer "Road", water triggers tagged "Water", buildings, trees,
// street lights, signs, the yard, destinations with their drop-off zones, fuel stations, spawn and
// camera points, and the lane markers that traffic drives on. Names the physics layers first.
BuiltWorld BuildWorld(World& world, const content::LoadedContent& content,
                      const WorldBuildOptions& options = {});

// Names the layers (for physics and rendering alike) and fills the collision matrix.
void ApplyPhysicsLayers(const content::PhysicsLayersDef& layers, CollisionMatrix& matrix);

// The physics world of a game run, with the content's layers and collision matrix. Create it before the
// scene: bodies and colliders attach themselves when they are enabled.
std::unique_ptr<PhysicsWorld> CreateGamePhysics(World& world, const content::PhysicsLayersDef& layers);

// Sun, ambient light, sky and fog for one of a map's lighting presets. Returns the sun object it made.
GameObject& ApplyLighting(World& world, const content::LightingDef& lighting);

}  // namespace hv
