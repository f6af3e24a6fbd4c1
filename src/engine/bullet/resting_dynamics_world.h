#pragma once

#include <btBulletDynamicsCommon.h>

namespace hv::bt {

// Bullet's world, except that the motion of bodies is predicted only for those awake. Bullet predicts
// every non-static body each step, sleeping ones included, although a sleeping body's velocities are
// zero (Bullet clears them while it sleeps), so its prediction is the pose it already has: a map's
// parked cars would cost that for nothing.
class RestingDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

}  // namespace hv::bt
