// Bodies and colliders: who belongs to whom, building Bullet shapes, and moving poses both ways.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hv::bt {

namespace {

// Game drag removes drag·v per second like v /= 1 + drag·dt each step; Bullet damps v *= (1-d)^dt.
btScalar BulletDamping(float drag, float step) {
    // No drag means no damping, and the step test also protects the division by step below.
    if (drag <= 0.0f || step <= 0.0f) return 0;
    // Drag 0.5 at a step of 0.02 keeps 1 / 1.01 = 0.9901 of the speed per step. Over the 50 steps
    // of a second that is about 0.608, so Bullet gets a damping of about 0.392, and its own (1 -
    // 0.392)^0.02 comes back to 0.9901.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * step);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

// Gives a sphere its largest axis scale, since a Bullet sphere cannot be stretched unevenly.
float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

// The tag is resolved as body, then collider, then static group. A body answers with the layer of
// its own object for its whole compound shape, whatever layers its child colliders have. Detached
// owners fall through to layer 0.
int BulletPhysicsWorld::LayerOf(const ObjectTag& tag) const {
    if (tag.body != nullptr) return tag.body->body ? tag.body->body->gameObject().layer() : 0;
    if (tag.collider != nullptr && tag.collider->collider)
        return tag.collider->collider->gameObject().layer();
    if (tag.group != nullptr) return tag.group->layer;
    return 0;
}

void BulletPhysicsWorld::QueueAssociation(ColliderRec& c) {
    // The flag keeps a record from entering the queue twice; UpdateAssociations clears it when it
    // handles the record.
    if (c.associating) return;
    c.associating = true;
    associate_.push_back(&c);
}

// Walks the whole subtree, because a change at one object can alter which body the colliders below
// it belong to. Colliders without a record are skipped, and those whose answer turns out unchanged
// are dropped cheaply in UpdateAssociations.
void BulletPhysicsWorld::QueueAssociationsUnder(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            auto it = colliderIndex_.find(collider);
            if (it != colliderIndex_.end()) QueueAssociation(*it->second);
        }
    for (Transform* child : object.transform().children()) QueueAssociationsUnder(child->gameObject());
}

void BulletPhysicsWorld::UpdateAssociations() {
    // Detached colliders stay in the queue until here (their records are freed after).
    for (ColliderRec* cp : associate_) {
        ColliderRec& c = *cp;
        c.associating = false;
        if (c.collider == nullptr) continue;
        Collider& col = *c.collider;
        BodyRec* body = FindBody(col.attachedRigidbody());
        const bool convex = col.shape() == ColliderShape::Box || col.shape() == ColliderShape::Sphere;
        // Solid boxes and spheres under a body are merged into its compound. Triggers, meshes and
        // height fields keep a collision object of their own even when a body owns them.
        const bool compound = body != nullptr && convex && !col.isTrigger();
        if (body != nullptr && !convex && !body->body->isKinematic() && !c.errorLogged) {
            log::Error("physics: {} collider on '{}' sits under a moving body; it stays where it is",
                       col.shape() == ColliderShape::Mesh ? "mesh" : "height-field", col.gameObject().name());
            c.errorLogged = true;
        }
        // Nothing changed, so the existing shape, its contacts and its group membership are left
        // alone.
        if (body == c.body && compound == c.inCompound) continue;
        // Must run while c.body still names the old body. The compound holds a raw pointer to the
        // child shape, so the shape is taken out before the record can rebuild or free it; the
        // dirty mark then has the old body's mass and child list redone.
        if (c.inCompound && c.body != nullptr) {
            if (c.body->compound && c.shape) c.body->compound->removeChildShape(c.shape.get());
            std::erase(c.body->children, &c);
            c.body->shapeDirty = true;
        }
        RemoveStandalone(c);
        // members lists the colliders attached to a body, while children lists just those inside
        // its compound; a trigger under a body is therefore in the first and not in the second.
        if (body != c.body) {
            if (c.body != nullptr) std::erase(c.body->members, &c);
            if (body != nullptr) body->members.push_back(&c);
        }
        c.body = body;
        c.inCompound = compound;
        // ~0u marks the record as not built, which forces a new shape in its new role.
        c.builtVersion = ~0u;
        // Loose colliders are the ones standing on their own; a body's shape is looked after with it.
        if (compound)
            RemoveLoose(c);
        else if (c.looseIndex < 0 && c.group == nullptr)
            AddLoose(c);
        if (compound) {
            body->children.push_back(&c);
            // Sorting by id gives the same child order whatever order the colliders were queued
            // in.
            std::sort(body->children.begin(), body->children.end(),
                      [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
            body->shapeDirty = true;
        }
    }
    associate_.clear();
}

// Builds the Bullet shape for a collider, plus the offset from the object's origin to the shape's
// centre, with scale baked into both. Version and scale are recorded before anything can fail, so
// a malformed mesh or grid is not rebuilt and logged again by UpdateStandalone until the collider
// itself changes.
bool BulletPhysicsWorld::BuildColliderShape(ColliderRec& c) {
    Collider& col = *c.collider;
    // A mirrored object has negative scale, but Bullet extents must be positive.
    const glm::vec3 scale = glm::abs(col.transform().lossyScale());
    c.builtVersion = col.shapeVersion();
    c.builtScale = scale;
    // The old shape goes before the mesh arrays, because a triangle mesh shape points into them.
    c.shape.reset();
    c.meshArrays.reset();
    c.usable = false;
    c.shapeOffset.setIdentity();
    switch (col.shape()) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(col);
            // Bullet takes half extents: a size of 2 at scale 1.5 gives 1.5.
            c.shape = std::make_unique<btBoxShape>(ToBt(box.size() * 0.5f * scale));
            c.shapeOffset.setOrigin(ToBt(box.center() * scale));
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(col);
            c.shape = std::make_unique<btSphereShape>(sphere.radius() * MaxAbs(scale));
            c.shapeOffset.setOrigin(ToBt(sphere.center() * scale));
            break;
        }
        case ColliderShape::Mesh: {
            auto& meshCol = static_cast<MeshCollider&>(col);
            const auto& mesh = meshCol.mesh();
            if (!mesh || !MeshCollider::IsValid(*mesh)) {
                log::Error("physics: mesh collider on '{}' has no usable triangles; it collides with nothing",
                           col.gameObject().name());
                return false;
            }
            // Bullet's index and vertex array does not copy its input. Both vectors live in the
            // record and must stay untouched for as long as the shape exists, which is why they
            // are refilled only after the old shape was reset.
            c.meshVertices.clear();
            c.meshVertices.reserve(mesh->vertices.size() * 3);
            for (const glm::vec3& v : mesh->vertices) {
                c.meshVertices.push_back(v.x * scale.x);
                c.meshVertices.push_back(v.y * scale.y);
                c.meshVertices.push_back(v.z * scale.z);
            }
            c.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
            c.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(mesh->vertices.size()),
                c.meshVertices.data(), 3 * static_cast<int>(sizeof(float)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true);
            break;
        }
        case ColliderShape::HeightField: {
            auto& hf = static_cast<HeightFieldCollider&>(col);
            if (!hf.grid() || !HeightFieldCollider::IsValid(*hf.grid())) {
                log::Error("physics: height field on '{}' is malformed; it collides with nothing",
                           col.gameObject().name());
                return false;
            }
            // The height field shape reads the heights in place, so the record keeps its own hold
            // on the grid.
            c.grid = hf.grid();
            const HeightGrid& g = *c.grid;
            // The extremes give Bullet its vertical range and so the centre to undo below. Heights
            // from 1 to 5 centre on 3, and 11 columns of cell size 2 span 20, so at scale 1 the
            // shape is shifted by 3 up and 10 along x.
            const auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
            auto shape = std::make_unique<btHeightfieldTerrainShape>(g.columns, g.rows, g.heights.data(), *lo,
                                                                     *hi, 1, false);
            shape->setLocalScaling(btVector3(g.cellSize * scale.x, scale.y, g.cellSize * scale.z));
            // Bullet centres the grid on its bounding box; ours starts at the object's origin.
            c.shapeOffset.setOrigin(btVector3((g.columns - 1) * g.cellSize * scale.x * 0.5f,
                                              (*lo + *hi) * 0.5f * scale.y,
                                              (g.rows - 1) * g.cellSize * scale.z * 0.5f));
            c.shape = std::move(shape);
            break;
        }
    }
    c.usable = c.shape != nullptr;
    return c.usable;
}

// Wakes the dynamic bodies whose boxes overlap the given one. The box is grown by 0.1 on every
// side so that a body resting just clear of the surface is still found.
void BulletPhysicsWorld::WakeBodiesTouching(btVector3 lo, btVector3 hi) {
    lo -= btVector3(0.1f, 0.1f, 0.1f);
    hi += btVector3(0.1f, 0.1f, 0.1f);
    for (auto& b : bodies_) {
        if (!b->rb || b->kinematic || !b->rb->isInWorld()) continue;
        btVector3 blo, bhi;
        b->rb->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rb->activate(true);
    }
}

void BulletPhysicsWorld::RemoveStandalone(ColliderRec& c) {
    // Whatever slept on this shape must wake up and notice it is gone.
    if (c.group != nullptr) LeaveStaticGroup(c, true);
    if (c.standalone && c.standalone->isInWorld()) {
        btVector3 lo, hi;
        // The box has to be read while the object still has its shape and pose; after the removal
        // there would be nothing to say which sleepers lost their support.
        c.standalone->getCollisionShape()->getAabb(c.standalone->getWorldTransform(), lo, hi);
        WakeBodiesTouching(lo, hi);
        dynamics_->removeRigidBody(c.standalone.get());
        // Removing an object also drops its broadphase pairs, here and wherever else the flag is
        // raised for a removal.
        gatherAll_ = true;
    }
    c.standalone.reset();
}

// Brings a collider with its own collision object up to date in three stages: rebuild when the
// shape or scale changed, re-add when the layer changed, then move when the transform version
// changed. Colliders that can be grouped are passed to UpdateGrouped and get no object here.
void BulletPhysicsWorld::UpdateStandalone(ColliderRec& c) {
    Collider& col = *c.collider;
    // A new scale (its own or a parent's) resizes the shape; a move alone does not.
    const bool rescaled = c.shape != nullptr && col.transform().version() != c.poseVersion &&
                          glm::abs(col.transform().lossyScale()) != c.builtScale;
    if (c.builtVersion != col.shapeVersion() || rescaled ||
        (!c.standalone && c.group == nullptr && c.builtVersion == ~0u)) {
        RemoveStandalone(c);
        if (!BuildColliderShape(c)) return;
        // Makes the pose stage below run for the new object even if the transform has not moved
        // since the last build.
        c.poseVersion = ~0u;
        c.layer = col.gameObject().layer();
        // Joins its group below, once its pose is known.
        if (Groupable(c)) return UpdateGrouped(c);
        // Mass 0 makes the object static in Bullet, and there is no motion state because poses are
        // written by hand.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get(), btVector3(0, 0, 0));
        info.m_friction = col.friction();
        info.m_restitution = col.bounciness();
        c.standalone = std::make_unique<btRigidBody>(info);
        c.standalone->setUserPointer(&c.tag);
        int flags = c.standalone->getCollisionFlags();
        // A trigger still produces contacts, but the solver does not push anything apart for them.
        if (col.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.body != nullptr) {
            // Carried along by a moving body.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // A carried object is moved from outside the simulation, so it must not be put to
            // sleep between moves.
            c.standalone->setActivationState(DISABLE_DEACTIVATION);
        }
        c.standalone->setCollisionFlags(flags);
        // The filter groups are given explicitly because Bullet's default keeps static and
        // kinematic objects from pairing with each other, which would lose triggers on bodies; the
        // finer choice is made in ShouldCollide.
        dynamics_->addRigidBody(c.standalone.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    }
    // Reached without an object when the collider is grouped or its shape could not be built;
    // UpdateGrouped returns at once in the second case.
    if (!c.standalone) return UpdateGrouped(c);
    const int layer = col.gameObject().layer();
    if (layer != c.layer) {
        if (c.layer != -1 && c.standalone->isInWorld()) {
            // Taking the object out and adding it again discards its pairs, so they are filtered
            // afresh under the new layer.
            dynamics_->removeRigidBody(c.standalone.get());
            dynamics_->addRigidBody(c.standalone.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
            gatherAll_ = true;
        }
        c.layer = layer;
    }
    const unsigned version = col.transform().version();
    if (version == c.poseVersion) return;
    // The old box is used, so this must come before the new pose is written. A freshly built
    // object, marked by ~0u, has no earlier pose to wake anyone for.
    if (c.body == nullptr && c.poseVersion != ~0u && c.standalone->isInWorld()) {
        // What slept on a static shape that moves must wake and notice, or it hangs where it was.
        btVector3 lo, hi;
        c.standalone->getCollisionShape()->getAabb(c.standalone->getWorldTransform(), lo, hi);
        WakeBodiesTouching(lo, hi);
    }
    c.poseVersion = version;
    const btTransform pose = Pose(col.transform().position(), col.transform().rotation()) * c.shapeOffset;
    c.standalone->setWorldTransform(pose);
    // Bullet derives a kinematic object's velocity from the gap between the interpolation pose and
    // the world pose; writing both leaves no such gap.
    c.standalone->setInterpolationWorldTransform(pose);
    dynamics_->updateSingleAabb(c.standalone.get());
    // A static shape moved away from a sleeping body drops their pair in the broadphase.
    if (c.body == nullptr) gatherAll_ = true;
}

// Keeps a grouped static collider in the right group. Unchanged layer and transform version end
// the call early, which is the usual case for scenery; otherwise the collider leaves and joins
// again under its current layer and pose.
void BulletPhysicsWorld::UpdateGrouped(ColliderRec& c) {
    if (!c.usable) return;
    const Collider& col = *c.collider;
    const int layer = col.gameObject().layer();
    const unsigned version = col.transform().version();
    if (c.group != nullptr && layer == c.layer && version == c.poseVersion) return;
    // Moved or changed layer: out of its group and into the one for where and what it is now. A new
    // layer means a new group, so its pairs are filtered afresh.
    if (c.group != nullptr) LeaveStaticGroup(c, true);
    c.layer = layer;
    c.poseVersion = version;
    JoinStaticGroup(c, Pose(col.transform().position(), col.transform().rotation()) * c.shapeOffset);
}

void BulletPhysicsWorld::AddBodyToWorld(BodyRec& b) {
    if (b.rb && !b.rb->isInWorld())
        dynamics_->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void BulletPhysicsWorld::RemoveBodyFromWorld(BodyRec& b) {
    if (b.rb && b.rb->isInWorld()) {
        dynamics_->removeRigidBody(b.rb.get());
        // The body's pairs go with it, so a rebuild or a layer change starts without old contacts.
        gatherAll_ = true;
    }
}

// Makes the body's compound shape, mass, flags and pose again from its child colliders, reusing
// the btRigidBody if there is one. The body is out of the world meanwhile, since shape, mass and
// flags may not change under existing pairs. Joints and vehicles that refer to it are marked at
// the end.
void BulletPhysicsWorld::RebuildBody(BodyRec& b) {
    RigidBody& body = *b.body;
    RemoveBodyFromWorld(b);
    const glm::vec3 bodyPos = body.transform().position();
    const glm::quat bodyRot = body.transform().rotation();
    const glm::quat invRot = glm::inverse(bodyRot);

    struct Child {
        ColliderRec* rec;
        glm::quat rot;
        glm::vec3 centre;
        float volume;
    };
    std::vector<Child> parts;
    float friction = 0.0f, restitution = 0.0f;
    for (ColliderRec* c : b.children) {
        if (c->builtVersion != c->collider->shapeVersion() || !c->shape) BuildColliderShape(*c);
        if (!c->usable) continue;
        const Transform& ct = c->collider->transform();
        // Child poses are expressed in the body's frame by undoing its rotation, so they hold
        // wherever the body stands.
        const glm::quat relRot = invRot * ct.rotation();
        const glm::vec3 relPos = invRot * (ct.position() - bodyPos);
        // The shape's offset turns with the collider: a collider at (1, 0, 0) without rotation and
        // with offset (0, 0.5, 0) has its centre at (1, 0.5, 0).
        const glm::vec3 centre = relPos + relRot * ToGlm(c->shapeOffset.getOrigin());
        float volume = 1.0f;
        if (auto* box = dynamic_cast<btBoxShape*>(c->shape.get())) {
            const btVector3 h = box->getHalfExtentsWithMargin();
            // From half extents: 1, 1 and 0.5 give 8 * 0.5 = 4.
            volume = 8.0f * h.x() * h.y() * h.z();
        } else if (auto* sphere = dynamic_cast<btSphereShape*>(c->shape.get())) {
            const float r = sphere->getRadius();
            // The factor is four thirds of pi; a radius of 0.5 gives about 0.52.
            volume = 4.18879f * r * r * r;
        }
        parts.push_back({c, relRot, centre, volume});
        // Friction is summed for an average and bounciness takes the maximum: parts with friction
        // 0.4 and 0.8 and bounciness 0.1 and 0.5 give the body 0.6 and 0.5.
        friction += c->collider->friction();
        restitution = std::max(restitution, c->collider->bounciness());
    }
    // children, childPoses and the compound's child shapes are refilled in the same order and must
    // stay parallel, because UpdateChildPoses and ColliderFor use one index across them. Unusable
    // parts drop out here.
    b.children.clear();
    b.childPoses.clear();
    b.movableChildren = false;
    for (const Child& p : parts) {
        b.children.push_back(p.rec);
        if (&p.rec->collider->gameObject() != &body.gameObject()) b.movableChildren = true;
        const Transform& ct = p.rec->collider->transform();
        b.childPoses.emplace_back(invRot * (ct.position() - bodyPos), p.rot);
    }

    glm::vec3 com(0.0f);
    if (body.hasCustomCenterOfMass()) {
        com = body.centerOfMass();
    } else if (!parts.empty()) {
        float total = 0.0f;
        for (const Child& p : parts) {
            // The centre of mass is the average of part centres weighted by volume: a volume of 6
            // at x = 0 and one of 2 at x = 4 give 8 / 8 = 1.
            com += p.centre * p.volume;
            total += p.volume;
        }
        com = total > 0.0f ? com / total : glm::vec3(0.0f);
    }

    auto compound = std::make_unique<btCompoundShape>();
    // A Bullet body's origin is its centre of mass, so the parts are shifted by minus com, and
    // poses passed to or from Bullet have to add or remove the same offset.
    for (const Child& p : parts)
        compound->addChildShape(btTransform(ToBt(p.rot), ToBt(p.centre - com)), p.rec->shape.get());
    if (parts.empty()) {
        // A body without colliders still falls; a small sphere gives Bullet an extent to work with and
        // ShouldCollide keeps it out of every pair.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.25f);
        compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    }

    const bool kinematic = body.isKinematic();
    const btScalar mass = kinematic ? 0 : body.mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) compound->calculateLocalInertia(mass, inertia);
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b.tag);
    } else {
        // The body is pointed at the new compound before the old one is freed by the move
        // assignment below.
        b.rb->setCollisionShape(compound.get());
        b.rb->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);
    b.rb->updateInertiaTensor();

    // setMassProps marks a body of mass 0 as static, so that flag is cleared along with the others
    // before the wanted ones are set again.
    int flags = b.rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rb->setCollisionFlags(flags);
    // The forced variant is needed because the plain setter does not leave DISABLE_DEACTIVATION,
    // and a body that turns from kinematic to dynamic would then stay awake for good.
    b.rb->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
    b.rb->setDamping(BulletDamping(body.drag(), step_), BulletDamping(body.angularDrag(), step_));
    b.rb->setSleepingThresholds(settings_.sleepLinearVelocity, settings_.sleepAngularVelocity);
    b.rb->setFriction(parts.empty() ? 0.6f : friction / static_cast<float>(parts.size()));
    b.rb->setRestitution(restitution);
    // Adding a dynamic body to the world gives it the world's gravity unless this flag is set, so
    // the flag must be decided before AddBodyToWorld.
    if (body.useGravity()) {
        b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(btVector3(0, 0, 0));
    }

    btTransform comPose = Pose(bodyPos, bodyRot) * btTransform(btQuaternion::getIdentity(), ToBt(com));
    b.rb->setCenterOfMassTransform(comPose);
    // Later rebuilds skip this, since the reused btRigidBody already carries the velocities of the
    // simulation.
    if (b.settingsVersion == ~0u) {
        // First build: start from whatever the game already asked for.
        b.rb->setLinearVelocity(ToBt(body.velocity()));
        b.rb->setAngularVelocity(ToBt(body.angularVelocity()));
    }
    b.com = com;
    b.kinematic = kinematic;
    b.settingsVersion = body.settingsVersion();
    b.shapeDirty = false;
    // The pose counts as written by the backend, so the next SyncBodyIn does not take the rebuild
    // for a move made by the game.
    b.written = true;
    b.writtenPos = bodyPos;
    b.writtenRot = bodyRot;
    b.writtenVersion = body.transform().version();
    b.restingOut = false;
    // Equal previous and current poses leave nothing to interpolate across the rebuild.
    b.prevPos = b.currPos = bodyPos;
    b.prevRot = b.currRot = bodyRot;
    for (ColliderRec* c : b.children) c->builtVersion = c->collider->shapeVersion();
    AddBodyToWorld(b);
    if (!body.useGravity()) b.rb->setGravity(btVector3(0, 0, 0));
    // Joints and wheels hang off the centre of mass, which may have moved.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) j->bodiesRebuilt = true;
    for (auto& v : vehicles_)
        if (v->body == &b) v->builtVersion = ~0u;
}

// The size check matters because UpdateAssociations may have added or removed children before
// RebuildBody has refreshed childPoses; the two lists could then not be matched by index.
void BulletPhysicsWorld::UpdateChildPoses(BodyRec& b) {
    // Parts that move on their body (a loader arm, a tipping bed) carry their colliders along; the mass
    // properties stay those of the last rebuild.
    if (!b.movableChildren || !b.compound || b.childPoses.size() != b.children.size()) return;
    const Transform& bt = b.body->transform();
    const glm::vec3 bodyPos = bt.position();
    const glm::quat invRot = glm::inverse(bt.rotation());
    bool changed = false;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        const ColliderRec& c = *b.children[i];
        if (&c.collider->gameObject() == &b.body->gameObject()) continue;  // cannot move relative to itself
        const Transform& ct = c.collider->transform();
        const glm::vec3 relPos = invRot * (ct.position() - bodyPos);
        const glm::quat relRot = invRot * ct.rotation();
        // The comparison is with the last applied pose, so slow movement adds up until it passes
        // the tolerance and is applied instead of being lost.
        if (SamePose(relPos, relRot, b.childPoses[i].first, b.childPoses[i].second)) continue;
        b.childPoses[i] = {relPos, relRot};
        const glm::vec3 centre = relPos + relRot * ToGlm(c.shapeOffset.getOrigin());
        // Passing false puts off the compound's box, which is recalculated once after the loop.
        b.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(relRot), ToBt(centre - b.com)),
                                         false);
        changed = true;
    }
    if (changed) {
        b.compound->recalculateLocalAabb();
        if (b.rb->isInWorld()) dynamics_->updateSingleAabb(b.rb.get());
    }
}

// Carries the scene's state into Bullet before a step. Kinematic bodies get their new target pose
// and have their queued inputs discarded. Dynamic bodies are moved only if the game changed their
// transform, and then receive velocities, forces and sleep requests through SyncBodyInputs.
void BulletPhysicsWorld::SyncBodyIn(BodyRec& b, float step) {
    if (!b.rb) return;
    RigidBody& body = *b.body;
    const Transform& t = body.transform();
    // A body left where the simulation put it (most of them, asleep) needs no pose read back.
    if (!b.kinematic && b.written && t.version() == b.writtenVersion) return SyncBodyInputs(b, step);
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (b.kinematic) {
        // The targets a kinematic body is moved through, for drawing between them; a jump is a teleport.
        const bool jump = glm::distance(pos, b.currPos) > 5.0f;
        // A move from x = 0 to 0.2 is drawn between the two, while one from 0 to 7 exceeds 5 and
        // sets both ends to 7, so nothing is drawn sweeping across.
        b.prevPos = jump ? pos : b.currPos;
        b.prevRot = jump ? rot : b.currRot;
        b.currPos = pos;
        b.currRot = rot;
    }
    // Bullet stores the centre of mass pose, so the offset is applied in the body's own frame.
    const btTransform target = Pose(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    if (b.kinematic) {
        SyncBodyLayer(b);
        // Bullet derives the kinematic velocity from the last pose to this one; a jump of metres in one
        // step is a teleport, not a motion that should fling what it touches.
        if ((target.getOrigin() - b.rb->getWorldTransform().getOrigin()).length() > 5.0f)
            b.rb->setInterpolationWorldTransform(target);
        b.rb->setWorldTransform(target);
        // The requests are taken and dropped; left in place, they would fire when the body later
        // becomes dynamic.
        body.TakeVelocityOverride();
        body.TakePendingInput();
        body.TakeSleepRequest();
        b.preStepVel = ToGlm(b.rb->getLinearVelocity());
        b.preStepAngVel = ToGlm(b.rb->getAngularVelocity());
        return;
    }
    // A changed version alone does not prove a move, since the same pose may have been written
    // again. A real move is a teleport: the body wakes, its box is refreshed and the interpolation
    // ends are joined.
    if (!b.written || !SamePose(pos, rot, b.writtenPos, b.writtenRot)) {
        b.rb->setCenterOfMassTransform(target);
        b.rb->activate(true);
        dynamics_->updateSingleAabb(b.rb.get());
        b.prevPos = b.currPos = pos;
        b.prevRot = b.currRot = rot;
        b.restingOut = false;
    }
    SyncBodyInputs(b, step);
}

void BulletPhysicsWorld::SyncBodyLayer(BodyRec& b) {
    const int layer = b.body->gameObject().layer();
    if (layer != b.layer) {
        // Existing pairs keep their contact manifolds (and so their contacts) until the proxy is made
        // again; re-adding the body re-runs the layer filter from scratch.
        if (b.layer != -1) {
            RemoveBodyFromWorld(b);
            AddBodyToWorld(b);
        }
        b.layer = layer;
        b.rb->activate(true);
        b.restingOut = false;
    }
}

void BulletPhysicsWorld::SyncBodyInputs(BodyRec& b, float step) {
    RigidBody& body = *b.body;
    // The order of the steps below matters: the layer comes first, a velocity override replaces
    // the velocity, pending input then adds to it, and a sleep request comes last, so it can
    // cancel the motion.
    SyncBodyLayer(b);
    if (body.TakeVelocityOverride()) {
        b.rb->setLinearVelocity(ToBt(body.velocity()));
        b.rb->setAngularVelocity(ToBt(body.angularVelocity()));
        b.rb->activate(true);
    }
    const PendingBodyInput in = body.TakePendingInput();
    if (in.any) {
        // Forces and torques build up in Bullet and act during the step, and impulses act at once
        // divided by mass or inertia. Velocity changes ignore mass, as does angular acceleration,
        // which is scaled by the step: 5 rad/s² over 0.02 s adds 0.1 rad/s.
        b.rb->applyCentralForce(ToBt(in.force));
        b.rb->applyTorque(ToBt(in.torque));
        b.rb->applyCentralImpulse(ToBt(in.impulse));
        b.rb->applyTorqueImpulse(ToBt(in.angularImpulse));
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() + ToBt(in.velocityChange));
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() + ToBt(in.angularVelocityChange) +
                                 ToBt(in.angularAcceleration * step));
        b.rb->activate(true);
    }
    if (auto sleep = body.TakeSleepRequest()) {
        if (*sleep) {
            // The velocities are cleared first, so the body does not resume old motion when
            // something wakes it.
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
            b.rb->setActivationState(ISLAND_SLEEPING);
        } else {
            b.rb->activate(true);
        }
    }
    // Taken after the inputs and before the solver runs, so impulses are included while
    // accumulated forces are not.
    b.preStepVel = ToGlm(b.rb->getLinearVelocity());
    b.preStepAngVel = ToGlm(b.rb->getAngularVelocity());
}

// Copies the result of a step back to the scene. Dynamic bodies write their transform and shift
// the interpolation poses, whereas kinematic ones only mirror velocities, because their transform
// is the source and not the result.
void BulletPhysicsWorld::SyncBodyOut(BodyRec& b) {
    if (!b.rb) return;
    RigidBody& body = *b.body;
    if (!b.kinematic) {
        Transform& t = body.transform();
        const bool asleep = b.rb->getActivationState() == ISLAND_SLEEPING;
        // Notes a body that was asleep after the previous step and is awake now.
        if (b.sleptOut && !asleep) bodyWoke_ = true;
        b.sleptOut = asleep;
        // Asleep when last written and not moved since: the scene still holds this pose, and the
        // velocities it mirrored (zero) still stand.
        if (asleep && b.restingOut && t.version() == b.writtenVersion) {
            b.prevPos = b.currPos;
            b.prevRot = b.currRot;
            return;
        }
        // Undoes the centre of mass offset to get the object's origin from Bullet's pose.
        const btTransform object =
            b.rb->getCenterOfMassTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
        const glm::vec3 pos = ToGlm(object.getOrigin());
        const glm::quat rot = glm::normalize(ToGlm(object.getRotation()));
        t.SetPositionAndRotation(pos, rot);
        // The values are read back from the transform, and the version is taken after the write,
        // so SyncBodyIn compares against what the transform itself reports and does not mistake
        // this write for one by the game.
        b.writtenPos = t.position();
        b.writtenRot = t.rotation();
        b.writtenVersion = t.version();
        b.restingOut = asleep;
        b.written = true;
        b.prevPos = b.currPos;
        b.prevRot = b.currRot;
        b.currPos = pos;
        b.currRot = rot;
    }
    body.MirrorFromSimulation(ToGlm(b.rb->getLinearVelocity()), ToGlm(b.rb->getAngularVelocity()),
                              !b.kinematic && b.rb->getActivationState() == ISLAND_SLEEPING, b.com);
}

// Decides whether two collision objects may form a pair. Detached owners, bodies without
// colliders, parts of the same body, ignored body pairs and layers that the matrix separates are
// refused in turn. What remains needs a dynamic side, or a trigger with at least one side on a
// body.
bool BulletPhysicsWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    const auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    // Untagged objects are the temporary shapes of overlap queries; they filter for themselves.
    if (ta == nullptr || tb == nullptr) return true;
    struct Side {
        const BodyRec* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool empty = false;
        int layer = 0;
    };
    auto side = [this](const ObjectTag& t, Side& s) {
        if (t.body != nullptr) {
            if (t.body->body == nullptr) return false;
            s.body = t.body;
            s.dynamic = !t.body->kinematic;
            s.empty = t.body->children.empty();
        } else if (t.group != nullptr) {
            // A static group leaves body, trigger and dynamic at their defaults, so it meets
            // dynamic objects, or triggers that a body carries.
            if (t.group->children.empty()) return false;
        } else {
            const ColliderRec* c = t.collider;
            if (c == nullptr || c->collider == nullptr) return false;
            s.body = c->body;
            s.trigger = c->collider->isTrigger();
            s.dynamic = c->body != nullptr && !c->body->kinematic;
        }
        s.layer = LayerOf(t);
        return true;
    };
    Side sa, sb;
    if (!side(*ta, sa) || !side(*tb, sb)) return false;
    if (sa.empty || sb.empty) return false;
    // A body's own trigger or carried mesh must not react to the compound it rides with.
    if (sa.body != nullptr && sa.body == sb.body) return false;
    if (!ignoredPairs_.empty() && sa.body != nullptr && sb.body != nullptr && sa.body->body != nullptr &&
        sb.body->body != nullptr && IsCollisionIgnored(*sa.body->body, *sb.body->body))
        return false;
    if (!settings_.collisionMatrix.Collides(sa.layer, sb.layer)) return false;
    if (sa.dynamic || sb.dynamic) return true;
    // Kinematic and static things only meet through triggers.
    return (sa.trigger || sb.trigger) && (sa.body != nullptr || sb.body != nullptr);
}

namespace {
std::pair<const RigidBody*, const RigidBody*> Ordered(const RigidBody* a, const RigidBody* b) {
    // std::less orders unrelated pointers consistently, so (a, b) and (b, a) share one key.
    return std::less<const RigidBody*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}
}  // namespace

bool BulletPhysicsWorld::IsCollisionIgnored(const RigidBody& a, const RigidBody& b) const {
    const auto it = ignoredPairs_.find(Ordered(&a, &b));
    // Pairs are keyed by address, and an address can be reused after a body is destroyed. The
    // expiry checks keep a new body from inheriting the old entry.
    return it != ignoredPairs_.end() && !it->second.a.expired() && !it->second.b.expired();
}

void BulletPhysicsWorld::IgnoreCollision(const RigidBody& a, const RigidBody& b, bool ignore) {
    if (&a == &b) return;
    if (!ignore) {
        ignoredPairs_.erase(Ordered(&a, &b));
        return;
    }
    const auto key = Ordered(&a, &b);
    ignoredPairs_[key] = IgnoredPair{key.first, key.second};
    // The filters only stop new contacts; drop the pair so points from an earlier step are not solved.
    const BodyRec* ra = FindBody(&a);
    const BodyRec* rb = FindBody(&b);
    // A body without a btRigidBody has no pair to drop; the stored entry is enough for later
    // filtering.
    if (ra == nullptr || rb == nullptr || !ra->rb || !rb->rb) return;
    btBroadphaseProxy* pa = ra->rb->getBroadphaseHandle();
    btBroadphaseProxy* pb = rb->rb->getBroadphaseHandle();
    // The broadphase handle is null while a body is out of the world.
    if (pa != nullptr && pb != nullptr) {
        dynamics_->getBroadphase()->getOverlappingPairCache()->removeOverlappingPair(pa, pb,
                                                                                     dispatcher_.get());
        gatherAll_ = true;
    }
}

// Translates a hit on a Bullet object into the collider behind it. Compound bodies and groups look
// it up by child index. A body falls back to its first child when the index is out of range,
// whereas a group returns nothing.
ColliderRec* BulletPhysicsWorld::ColliderFor(const btCollisionObject* object, int childIndex) const {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag == nullptr) return nullptr;
    if (tag->collider != nullptr) return tag->collider->collider ? tag->collider : nullptr;
    if (tag->group != nullptr) {
        const auto& children = tag->group->children;
        return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[childIndex]
                                                                                 : nullptr;
    }
    if (tag->body == nullptr || tag->body->children.empty()) return nullptr;
    const auto& children = tag->body->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[childIndex];
    return children.front();
}

// A coarse test made before the child shape is known. A body passes whatever the mask says,
// because its children may be on different layers; Accepts can then judge the collider that was
// hit.
bool BulletPhysicsWorld::MayAccept(const btCollisionObject* object, LayerMask mask, TriggerQuery triggers) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag == nullptr) return false;
    if (tag->collider != nullptr) return Accepts(tag->collider, mask, triggers);
    // Groups hold no triggers.
    if (tag->group != nullptr) return !tag->group->children.empty() && MaskHas(mask, tag->group->layer);
    return tag->body != nullptr && tag->body->body != nullptr && !tag->body->children.empty();
}

bool BulletPhysicsWorld::Accepts(const ColliderRec* rec, LayerMask mask, TriggerQuery triggers) {
    if (rec == nullptr || rec->collider == nullptr) return false;
    if (triggers == TriggerQuery::Ignore && rec->collider->isTrigger()) return false;
    // Uses the collider's own layer, which can differ from the body's layer that LayerOf reports
    // for pair filtering.
    return MaskHas(mask, rec->collider->gameObject().layer());
}

}  // namespace hv::bt
