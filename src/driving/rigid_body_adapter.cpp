/*
 * Forwards the seam's calls to one bound engine body. With no body bound, reads give zero vectors
 * and writes do nothing, so a caller cannot tell that state from a body at rest at the origin. The
 * pointer is not owned: the body must outlive the binding, or be unbound first with Bind(nullptr).
 */
#include "driving/rigid_body_adapter.h"

#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

glm::vec3 RigidBodyAdapter::velocity() const {
    return body_ ? body_->velocity() : glm::vec3(0.0f);
}
glm::vec3 RigidBodyAdapter::angularVelocity() const {
    return body_ ? body_->angularVelocity() : glm::vec3(0.0f);
}
void RigidBodyAdapter::SetVelocity(const glm::vec3& v) {
    if (body_) body_->SetVelocity(v);
}
void RigidBodyAdapter::SetAngularVelocity(const glm::vec3& w) {
    if (body_) body_->SetAngularVelocity(w);
}
void RigidBodyAdapter::SetDrag(float drag) {
    if (body_) body_->SetDrag(drag);
}
void RigidBodyAdapter::SetIsKinematic(bool kinematic) {
    if (body_) body_->SetIsKinematic(kinematic);
}
glm::vec3 RigidBodyAdapter::position() const {
    return body_ ? body_->transform().position() : glm::vec3(0.0f);
}
// The physics backend notices the moved transform on its next step and places the body there.
void RigidBodyAdapter::SetPosition(const glm::vec3& p) {
    if (body_) body_->transform().SetPosition(p);
}

}  // namespace hv::driving
