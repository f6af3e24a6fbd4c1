#pragma once

#include "core/seams/rigid_body_seam.h"

namespace hv {
class RigidBody;
}

namespace hv::driving {

// Lets the game manager move a truck's physics body without knowing the engine's body type.
class RigidBodyAdapter : public core::RigidBodySeam {
public:
    void Bind(RigidBody* body) { body_ = body; }
    RigidBody* body() const { return body_; }

    glm::vec3 velocity() const override;
    glm::vec3 angularVelocity() const override;
    void SetVelocity(const glm::vec3& v) override;
    void SetAngularVelocity(const glm::vec3& w) override;
    void SetDrag(float drag) override;
    void SetIsKinematic(bool kinematic) override;
    glm::vec3 position() const override;
    void SetPosition(const glm::vec3& p) override;

private:
    RigidBody* body_ = nullptr;
};

}  // namespace hv::driving
