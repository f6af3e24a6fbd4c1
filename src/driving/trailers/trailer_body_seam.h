/*
 * Passes velocity, drag, kinematic and position calls on to a trailer body that may be absent:
 * reads then give zero and writes do nothing.
 */
#pragma once

#include "core/seams/rigid_body_seam.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

// The trailer's body as the game manager moves it.
class TrailerBodySeam final : public core::RigidBodySeam {
public:
    explicit TrailerBodySeam(RigidBody*& body) : body_(body) {}
    glm::vec3 velocity() const override { return body_ ? body_->velocity() : glm::vec3(0.0f); }
    glm::vec3 angularVelocity() const override { return body_ ? body_->angularVelocity() : glm::vec3(0.0f); }
    void SetVelocity(const glm::vec3& v) override {
        if (body_) body_->SetVelocity(v);
    }
    void SetAngularVelocity(const glm::vec3& w) override {
        if (body_) body_->SetAngularVelocity(w);
    }
    void SetDrag(float drag) override {
        if (body_) body_->SetDrag(drag);
    }
    void SetIsKinematic(bool kinematic) override {
        if (body_) body_->SetIsKinematic(kinematic);
    }
    glm::vec3 position() const override { return body_ ? body_->transform().position() : glm::vec3(0.0f); }
    void SetPosition(const glm::vec3& p) override {
        if (body_) body_->transform().SetPosition(p);
    }

private:
    // A reference to the owner's pointer, not a copy, so the next call sees a body the owner has
    // swapped or cleared. The owner's pointer must outlive this object.
    RigidBody*& body_;
};

}  // namespace hv::driving
