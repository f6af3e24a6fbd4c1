// Wheeled bodies on Bullet's ray-cast vehicle. Our data is in physical units (N/m, N·s/m, N); Bullet's
// suspension numbers are per kilogram of chassis and its brake is an impulse per step.
#include <algorithm>
#include <cmath>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/bullet/masked_vehicle_raycaster.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hv::bt {

// Order matters: the world holds a plain pointer to the vehicle, and the vehicle one to the ray
// caster, so each is let go before what it points at is freed. Calling it with nothing built does
// no harm.
void BulletPhysicsWorld::RemoveVehicle(WheelRec& v) {
    if (v.vehicle) dynamics_->removeAction(v.vehicle.get());
    v.vehicle.reset();
    v.raycaster.reset();
    v.body = nullptr;
}

// Builds the vehicle afresh from the current wheel settings, dropping any earlier one. On false
// v.vehicle stays null, which makes VehiclesPreStep try again next step.
bool BulletPhysicsWorld::BuildVehicle(WheelRec& v) {
    RemoveVehicle(v);
    WheeledBody& wheels = *v.wheels;
    v.builtVersion = wheels.wheelsVersion();
    BodyRec* body = FindBody(wheels.gameObject().GetComponent<RigidBody>());
    if (body == nullptr || !body->rb) {
        v.builtVersion = ~0u;  // wait for the body
        return false;
    }
    v.body = body;
    v.raycaster = std::make_unique<MaskedVehicleRaycaster>(*this, body->rb.get(), wheels.groundMask());
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, body->rb.get(), v.raycaster.get());
    // Right is x, up is y and forward is z. The suspension and axle directions below, and the
    // basis columns read before and after the step, rely on this.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    // The floor keeps the divisions below finite for a body without mass.
    const float mass = std::max(body->body->mass(), 1e-3f);
    const auto& defs = wheels.wheels();
    for (const WheelSettings& w : defs) {
        // Bullet mounts the suspension at the top of its travel; our position is the wheel centre at rest.
        const btVector3 mount = ToBt(w.position - body->com + glm::vec3(0.0f, w.suspensionRestLength, 0.0f));
        // Bullet's chassis frame sits at the centre of mass, hence the subtraction of com. With a
        // position y of 0.5, a com y of 1.0 and a rest length of 0.3, the mount is at -0.2 and the
        // wheel centre at rest 0.3 lower, at -0.5.
        btWheelInfo& info = v.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w.suspensionRestLength, w.radius, tuning, w.steer);
        // Bullet multiplies the spring and damper result by the chassis mass again: 40000 N/m on
        // 2000 kg is stored as 20.
        info.m_suspensionStiffness = w.springRate / mass;
        info.m_wheelsDampingCompression = w.damperCompression / mass;
        info.m_wheelsDampingRelaxation = w.damperRelaxation / mass;
        info.m_maxSuspensionTravelCm = w.suspensionTravel * 100.0f;
        // Not divided by mass, because Bullet applies this limit to the finished force.
        info.m_maxSuspensionForce = w.maxSuspensionForce;
        info.m_frictionSlip = w.friction;
        info.m_rollInfluence = w.rollInfluence;
    }
    // Anti-roll bars join the two wheels of an axle: same z, opposite sides.
    v.antiRollPartner.assign(defs.size(), -1);
    // The first match wins and a wheel joins one pair at most. Wheels at x -1, z 2.0 and x 1, z
    // 2.1 pair up; two on the same side give a positive product and do not. A wheel left without a
    // partner keeps -1.
    for (std::size_t i = 0; i < defs.size(); ++i)
        for (std::size_t k = i + 1; k < defs.size(); ++k)
            if (v.antiRollPartner[i] < 0 && v.antiRollPartner[k] < 0 &&
                std::abs(defs[i].position.z - defs[k].position.z) < 0.25f &&
                defs[i].position.x * defs[k].position.x < 0.0f) {
                v.antiRollPartner[i] = static_cast<int>(k);
                v.antiRollPartner[k] = static_cast<int>(i);
            }
    v.states.assign(defs.size(), WheelState{});
    v.commands.assign(defs.size(), WheelCommand{});
    // Setting engine force does not wake a sleeping body in Bullet, so a parked chassis that fell
    // asleep would ignore the throttle.
    body->rb->setActivationState(DISABLE_DEACTIVATION);
    dynamics_->addAction(v.vehicle.get());
    return true;
}

// Runs before Bullet steps: rebuilds vehicles whose settings changed, passes on this step's
// commands, then adds anti-roll forces from the wheel states the last VehiclesPostStep left.
void BulletPhysicsWorld::VehiclesPreStep(float step) {
    for (auto& vp : vehicles_) {
        WheelRec& v = *vp;
        if (v.builtVersion != v.wheels->wheelsVersion() || !v.vehicle) BuildVehicle(v);
        if (!v.vehicle) continue;
        v.raycaster->SetMask(v.wheels->groundMask());
        // Emptied so that VehiclesPostStep cannot match last step's hits to this step's wheels.
        v.raycaster->hits.clear();
        v.wheels->ComputeCommands(step, v.commands);
        const int n = v.vehicle->getNumWheels();
        // Without exactly one command per wheel the vehicle keeps its previous inputs and gets no
        // anti-roll force this step.
        if (static_cast<int>(v.commands.size()) != n) continue;
        for (int i = 0; i < n; ++i) {
            const WheelCommand& c = v.commands[i];
            // Bullet rolls a wheel freely only while its engine force is exactly zero, and brakes only then.
            const bool braking = c.brakeForce > 0.0f;
            v.vehicle->applyEngineForce(braking ? 0.0f : c.engineForce, i);
            // Force times step gives the impulse: 6000 N at 1/80 s is 75 N·s. Zero has to be
            // written too, as Bullet holds the last brake value.
            v.vehicle->setBrake(braking ? c.brakeForce * step : 0.0f, i);
            v.vehicle->setSteeringValue(c.steerAngle, i);
        }
        const float antiRoll = v.wheels->antiRoll();
        if (antiRoll <= 0.0f || v.body->kinematic) continue;
        btRigidBody& chassis = *v.body->rb;
        const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
        for (int i = 0; i < n; ++i) {
            const int k = v.antiRollPartner[i];
            // For the pair 0 and 1 the work is done at i = 0 and skipped at i = 1. A wheel without
            // a partner has k = -1 and is skipped as well.
            if (k < i) continue;  // each axle once
            const WheelState& si = v.states[i];
            const WheelState& sk = v.states[k];
            // Compressions of 0.08 and 0.03 with a stiffness of 20000 give 1000: wheel i's side is
            // pushed up and wheel k's down, against the roll.
            const float force = (si.compression - sk.compression) * antiRoll;
            const btVector3 com = chassis.getCenterOfMassPosition();
            // applyForce wants the offset from the centre of mass in world axes, not a world
            // point. A wheel off the ground passes on no force.
            if (si.grounded) chassis.applyForce(up * force, ToBt(si.worldPosition) - com);
            if (sk.grounded) chassis.applyForce(up * -force, ToBt(sk.worldPosition) - com);
        }
    }
}

// Runs after Bullet has stepped and copies each wheel's result into v.states, which the next
// VehiclesPreStep also reads for its anti-roll forces.
void BulletPhysicsWorld::VehiclesPostStep(float step) {
    for (auto& vp : vehicles_) {
        WheelRec& v = *vp;
        if (!v.vehicle) continue;
        btRigidBody& chassis = *v.body->rb;
        const btTransform& pose = chassis.getCenterOfMassTransform();
        // Signed speed along the chassis z axis, negative when rolling backwards.
        const float forward = chassis.getLinearVelocity().dot(pose.getBasis().getColumn(2));
        const int n = v.vehicle->getNumWheels();
        for (int i = 0; i < n && i < static_cast<int>(v.states.size()); ++i) {
            const btWheelInfo& info = v.vehicle->getWheelInfo(i);
            WheelState& s = v.states[i];
            s.grounded = info.m_raycastInfo.m_isInContact;
            s.contactPoint = ToGlm(info.m_raycastInfo.m_contactPointWS);
            s.contactNormal = ToGlm(info.m_raycastInfo.m_contactNormalWS);
            const auto& hits = v.raycaster->hits;
            // Hits are matched to wheels by position in the list, which holds only if there is one
            // entry per wheel; otherwise the ground is left null.
            s.ground = hits.size() == static_cast<std::size_t>(n) && hits[i] != nullptr ? hits[i]->collider
                                                                                        : nullptr;
            if (s.grounded) {
                const float lengthNow = info.m_raycastInfo.m_suspensionLength;
                // A rest length of 0.30 and a current 0.22 give 0.08. A strut stretched past its
                // rest length counts as 0.
                s.compression = std::max(0.0f, info.getSuspensionRestLength() - lengthNow);
                s.suspensionForce = info.m_wheelsSuspensionForce;
                const btVector3 pointVel = chassis.getVelocityInLocalPoint(
                    info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition());
                // Sideways speed of the chassis at the contact point, along the axle and without a
                // sign.
                s.lateralSlip = std::abs(pointVel.dot(info.m_raycastInfo.m_wheelAxleWS));
            } else {
                s.compression = 0.0f;
                s.suspensionForce = 0.0f;
                s.lateralSlip = 0.0f;
                s.contactNormal = glm::vec3(0, 1, 0);
            }
            // Bullet's skid value is 1 at full grip and falls as the tyre slides, so 0.7 becomes a
            // slip of 0.3.
            s.longitudinalSlip = std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f);
            // Turns the angle rolled in this step into radians per second: 0.25 at 1/80 s is 20.
            s.spinSpeed = step > 0.0f ? info.m_deltaRotation / step : 0.0f;
            s.spinAngle = info.m_rotation;
            s.steerAngle = info.m_steering;
            // Last: refreshing the wheel's pose also clears its contact flag until the next step.
            v.vehicle->updateWheelTransform(i, false);
            // Read only after the refresh above, whose false argument poses the wheel from the
            // simulated chassis rather than from its motion state.
            s.worldPosition = ToGlm(info.m_worldTransform.getOrigin());
            s.worldRotation = glm::normalize(ToGlm(info.m_worldTransform.getRotation()));
        }
        v.wheels->MirrorFromSimulation(forward, v.states);
    }
}

}  // namespace hv::bt
