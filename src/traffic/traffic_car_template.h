#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hv {

class GameObject;
class World;

// What one kind of traffic car looks like. Meshes and materials are shared by every car made from the
// template, so the renderer draws a whole road of them in a few instanced calls; the paint colour is a
// per-car tint and does not split a batch.
struct TrafficCarTemplate {
    std::string name = "sedan";
    float length = 4.6f, width = 1.8f, height = 1.45f;  // m
    float cabinStart = 0.28f, cabinEnd = 0.72f;         // share of the length under the cabin
    float wheelRadius = 0.32f;                          // m
    float mass = 1400.0f;                               // kg
    float maxSpeed = 15.0f;                             // m/s; traffic cruises at no more than this
    int weight = 1;                                     // how often the traffic picks it, against the others
    std::vector<glm::vec4> paints{glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)};

    MeshPtr bodyMesh, cabinMesh, wheelMesh, lightMesh;
    MaterialPtr paint, glass, tyre, lightsOn, lightsOff;

    // Builds a car at a pose. Empty: BuildTrafficCar. A benchmark can give a bare object instead.
    std::function<GameObject&(World&, const TrafficCarTemplate&, const glm::vec3&, const glm::quat&)>
        instantiate;

    // Fills the meshes and materials that are still empty.
    void PrepareMeshes();
};

// Root object with body, box collider, horn, car component and reference record; children for the
// body shell, cabin, four wheels and the lit and unlit hazard lights.
GameObject& BuildTrafficCar(World& world, const TrafficCarTemplate& car, const glm::vec3& position,
                            const glm::quat& rotation);

}  // namespace hv
