#pragma once

#include <glm/glm.hpp>

namespace hv::core {

// The parts of a truck's or trailer's physics body the game manager moves around.
class RigidBodySeam {
public:
    virtual ~RigidBodySeam() = default;
    virtual glm::vec3 velocity() const = 0;
    virtual glm::vec3 angularVelocity() const = 0;
    virtual void SetVelocity(const glm::vec3& v) = 0;
    virtual void SetAngularVelocity(const glm::vec3& w) = 0;
    virtual void SetDrag(float drag) = 0;
    virtual void SetIsKinematic(bool kinematic) = 0;
    virtual glm::vec3 position() const = 0;
    // Moves the body (and its object) to a world position at once.
    virtual void SetPosition(const glm::vec3& p) = 0;
};

}  // namespace hv::core
