#pragma once

#include <glm/glm.hpp>

#include "engine/physics/layers.h"

namespace hv {

// World-wide physics configuration. The step is applied to the World's fixed step when the physics
// world is created; a truck on stiff suspension needs at least 80 steps a second to stay calm.
struct PhysicsSettings {
    float fixedStep = 1.0f / 80.0f;  // s
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
    // Contacts closer than this (m) count as touching for enter/stay/exit.
    float contactOffset = 0.01f;
    // Bodies slower than these for a while fall asleep (m/s, rad/s).
    float sleepLinearVelocity = 0.05f;
    float sleepAngularVelocity = 0.05f;
    CollisionMatrix collisionMatrix;
};

}  // namespace hv
