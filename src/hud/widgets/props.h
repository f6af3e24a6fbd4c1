#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace hv {
class RigidBody;
class MeshRenderer;
}  // namespace hv

namespace hv::hud {

// A helium balloon prop: a random colour on start, then a steady upward push on both bodies.
class BaloonBehaviour : public Component {
public:
    RigidBody* selfBody = nullptr;
    RigidBody* meshBody = nullptr;
    int upwardForce = 0;
    int meshUpwardForce = 0;
    MeshRenderer* selfMeshRenderer = nullptr;
    std::vector<glm::vec4> randomColors;

    void Start() override;
    void FixedUpdate() override;
};

// Removes short-lived objects (effects, debris) ten seconds of real time after they start, pause or not.
class AutoSelfDestruct : public Component {
public:
    static constexpr float kLifetimeSeconds = 10.0f;
    void Start() override;

private:
    Routine DestroyLater();
};

}  // namespace hv::hud
