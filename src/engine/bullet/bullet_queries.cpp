// Ray casts and overlap tests against the simulated world.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/bullet/masked_ray.h"

namespace hv::bt {

namespace {

// Far enough for any map, short enough to keep Bullet's float maths sane.
constexpr float kMaxRayLength = 100000.0f;

// Turns a caller's ray into Bullet end points. from, to and length are set only when it returns
// true, so callers must stop on false. length is the distance really cast, after the cap, and
// ToHit needs that same value to turn a fraction back into metres.
bool RayEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    const float dirLength = glm::length(direction);
    // Written as negated comparisons so that NaN fails as well as zero and negative values. An
    // infinite maxDistance passes here and is cut to kMaxRayLength below.
    if (!(dirLength > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(dirLength)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    length = std::min(maxDistance, kMaxRayLength);
    from = ToBt(origin);
    // The direction need not be of unit length: (0, 0, 2) with a maxDistance of 50 ends 50 along
    // z, not 100.
    to = ToBt(origin + direction / dirLength * length);
    return true;
}

// The fraction runs from 0 at from to 1 at to, so 0.25 on a ray of length 200 is a hit at distance
// 50.
RaycastHit ToHit(const MaskedRay::Hit& h, const btVector3& from, const btVector3& to, float length) {
    RaycastHit hit;
    hit.point = ToGlm(from.lerp(to, h.fraction));
    hit.normal = ToGlm(h.normal.normalized());
    hit.distance = h.fraction * length;
    hit.collider = h.collider->collider;
    // A collider that moves with no body still gives a hit, with a null rigidbody.
    hit.rigidbody = h.collider->body != nullptr ? h.collider->body->body : nullptr;
    return hit;
}

// Gathers the colliders touching the query object in two passes: needsCollision drops whole Bullet
// objects before any shape test, then addSingleResult checks the one collider behind each contact
// point.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const BulletPhysicsWorld& world, const btCollisionObject* query, LayerMask mask,
                     TriggerQuery triggers)
        : world_(world), query_(query), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // One object may hold many colliders, so passing here only means that some child might
        // match.
        return BulletPhysicsWorld::MayAccept(object, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may report the pair either way round. The child index must come from the same
        // side as the other object, or a compound would name the wrong collider.
        const bool firstIsQuery = w0->getCollisionObject() == query_;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* rec = world_.ColliderFor(other, firstIsQuery ? index1 : index0);
        // A collider can touch at several points and so arrive here several times; the set keeps
        // it once.
        if (BulletPhysicsWorld::Accepts(rec, mask_, triggers_)) found.insert({rec->id, rec->collider});
        return 0;
    }

    std::set<std::pair<std::uint64_t, Collider*>> found;  // by id: creation order

private:
    const BulletPhysicsWorld& world_;
    const btCollisionObject* query_;
    LayerMask mask_;
    TriggerQuery triggers_;
};

// The query object lives on the stack and is never added to the world, so the test leaves no pairs
// or contacts behind. The shape is borrowed and has to outlive the call only.
std::vector<Collider*> RunOverlap(const BulletPhysicsWorld& world, btCollisionShape& shape,
                                  const btTransform& pose, LayerMask mask, TriggerQuery triggers) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCollector collector(world, &query, mask, triggers);
    world.dynamics().contactTest(&query, collector);
    std::vector<Collider*> out;
    // The set is walked in id order, so the result does not depend on the order in which Bullet
    // found the contacts.
    for (const auto& [id, collider] : collector.found) out.push_back(collider);
    return out;
}

}  // namespace

std::optional<RaycastHit> BulletPhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                      float maxDistance, LayerMask mask,
                                                      TriggerQuery triggers) const {
    ApplyStaticChangesForQuery();
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
    MaskedRay ray(*this, from, to, mask, triggers, false);
    dynamics_->rayTest(from, to, ray);
    if (ray.hits.empty()) return std::nullopt;
    // Only the first entry is used and nothing is sorted here, unlike in RaycastAll, which builds
    // its ray with true as the last argument.
    return ToHit(ray.hits.front(), from, to, length);
}

std::vector<RaycastHit> BulletPhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, LayerMask mask,
                                                       TriggerQuery triggers) const {
    ApplyStaticChangesForQuery();
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
    MaskedRay ray(*this, from, to, mask, triggers, true);
    dynamics_->rayTest(from, to, ray);
    // All hits share one ray length, so ordering by fraction is ordering by distance. The stable
    // sort leaves hits at equal fractions in the order they were reported.
    std::stable_sort(ray.hits.begin(), ray.hits.end(), [](const MaskedRay::Hit& a, const MaskedRay::Hit& b) {
        return a.fraction < b.fraction;
    });
    for (const auto& h : ray.hits) out.push_back(ToHit(h, from, to, length));
    return out;
}

std::vector<Collider*> BulletPhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                         LayerMask mask, TriggerQuery triggers) const {
    ApplyStaticChangesForQuery();
    // A zero, negative, NaN or infinite radius finds nothing.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    return RunOverlap(*this, sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)), mask, triggers);
}

std::vector<Collider*> BulletPhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                                      const glm::quat& rotation, LayerMask mask,
                                                      TriggerQuery triggers) const {
    ApplyStaticChangesForQuery();
    // Negative extents count as their size, so (-1, 2, 3) tests the same box as (1, 2, 3). A box
    // with a zero or NaN extent finds nothing.
    const glm::vec3 h = glm::abs(halfExtents);
    if (!(h.x > 0.0f && h.y > 0.0f && h.z > 0.0f)) return {};
    btBoxShape box(ToBt(h));
    return RunOverlap(*this, box, Pose(centre, glm::normalize(rotation)), mask, triggers);
}

}  // namespace hv::bt
