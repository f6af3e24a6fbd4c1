#include "app/world/roadside_prop.h"

#include <vector>
#include "engine/core/contact.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"

namespace hv::app {

void RoadsideProp::AddPiece(InstancedMeshBatch& batch, std::size_t index, bool hideWhenDown) {
    const glm::mat4 instanceWorld = batch.transform().localToWorldMatrix() * batch.instances[index].transform;
    pieces.push_back({&batch, index, transform().worldToLocalMatrix() * instanceWorld, hideWhenDown});
}

void RoadsideProp::OnCollisionEnter(const Collision& collision) {
    if (toppled_) return;
    // Only something that moves knocks it over: a truck, trailer, cargo or a car, not the ground.
    auto* body = dynamic_cast<RigidBody*>(collision.otherBody);
    if (body == nullptr || body->isKinematic()) return;
    // The step that reported the knock already stopped the hitter as a fixed post would; it gets that
    // push back, so it drives on into a prop that now gives way instead of having hit a wall.
    if (body->mass() > 0.0f) body->SetVelocity(body->velocity() + collision.impulse / body->mass());
    Topple();
}

void RoadsideProp::Topple() {
    if (toppled_) return;
    toppled_ = true;
    log::Debug("{} knocked over at ({:.0f}, {:.0f})", gameObject().name(), transform().position().x,
               transform().position().z);
    auto& body = gameObject().AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetInterpolation(Interpolation::Interpolate);
    // The physics world took the colliders as fixed ones when they were switched on; switched off and
    // on again they are taken anew, now as the shape of the new body.
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        if (c->enabled()) {
            c->SetEnabled(false);
            c->SetEnabled(true);
        }
    if (!pieces.empty()) gameObject().AddComponent<ToppledPropPieces>().prop = this;
}

void ToppledPropPieces::LateUpdate() {
    if (this->prop == nullptr) return;
    const glm::mat4 prop = transform().localToWorldMatrix();
    for (const RoadsideProp::Piece& piece : this->prop->pieces) {
        if (piece.batch == nullptr || piece.index >= piece.batch->instances.size()) continue;
        const glm::mat4 shown = piece.hideWhenDown ? glm::mat4(0.0f) : prop * piece.offset;
        const glm::mat4 local = piece.batch->transform().worldToLocalMatrix() * shown;
        glm::mat4& drawn = piece.batch->instances[piece.index].transform;
        // The renderer keeps a batch's placed copies until its version moves: mark it while the
        // piece moves, and leave it be once the prop lies still.
        if (drawn != local) {
            drawn = local;
            piece.batch->MarkChanged();
        }
    }
}

}  // namespace hv::app
