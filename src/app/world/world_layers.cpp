/*
 * Copies the content's layer names into the physics and render name tables and switches off
 * collisions for its ignored layer pairs, with the matrix filled in before the physics world is
 * created from it.
 */
#include "app/world/world_builder.h"

#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/layers.h"

namespace hv {

void ApplyPhysicsLayers(const content::PhysicsLayersDef& layers, CollisionMatrix& matrix) {
    for (const auto& [number, name] : layers.layers) {
        LayerNames::Set(number, name);
        Layers::SetName(number, name);
    }
    for (const auto& pair : layers.ignoredCollisions) {
        const auto numbers = [&](const std::string& name) {
            std::vector<int> out;
            // A "*" paired with one layer clears that layer against all kLayerCount layers, itself
            // included; an unknown name yields an empty list, so its pair changes nothing.
            if (name == "*") {
                for (int i = 0; i < kLayerCount; ++i) out.push_back(i);
            } else if (int n = layers.Find(name); n >= 0) {
                out.push_back(n);
            }
            return out;
        };
        for (int a : numbers(pair[0]))
            for (int b : numbers(pair[1])) matrix.SetCollides(a, b, false);
    }
}

std::unique_ptr<PhysicsWorld> CreateGamePhysics(World& world, const content::PhysicsLayersDef& layers) {
    PhysicsSettings settings;
    ApplyPhysicsLayers(layers, settings.collisionMatrix);
    return CreatePhysicsWorld(world, settings);
}

}  // namespace hv
