/*
 * Builds a truck, a trailer and the joint between them on top of a PhysicsScene. The order is
 * fixed: MakeTruck first, then MakeTrailer, which reads the truck's transform to place itself,
 * then Couple, which needs the rigid bodies of both. The hitch point {0, 1.2, -3} in truck space
 * is written out in both MakeTrailer and Couple, so the two must change together.
 */
#pragma once

#include <cmath>

#include "engine/physics/joint.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine_bullet/physics_scene.h"

namespace hv::test {

// An 8 t, four-wheeled truck and a 4 t trailer, tuned like the game's data.
inline WheelSettings TruckWheel(glm::vec3 position, bool front) {
    WheelSettings w;
    w.position = position;
    w.radius = 0.5f;
    w.suspensionRestLength = 0.4f;
    w.springRate = 200000.0f;
    w.damperCompression = 12000.0f;
    w.damperRelaxation = 16000.0f;
    w.friction = 1.2f;
    w.steer = front;
    w.drive = !front;
    w.handbrake = !front;
    return w;
}

// The default height is the suspension rest length plus the wheel radius, 0.4 + 0.5 = 0.9 m. With
// the wheels mounted at y = 0 the tyres just reach the ground, so the truck settles instead of
// dropping.
inline GameObject& MakeTruck(PhysicsScene& s, glm::vec3 at = glm::vec3(0, 0.9f, 0)) {
    GameObject& truck = s.world.CreateObject("Truck");
    truck.SetTag("Player");
    truck.transform().SetPosition(at);
    auto& box = truck.AddComponent<BoxCollider>();
    box.SetSize({2.4f, 1.2f, 7.0f});
    box.SetCenter({0, 0.6f, 0});
    auto& body = truck.AddComponent<RigidBody>();
    body.SetMass(8000.0f);
    body.SetCenterOfMass({0, 0.3f, 0});
    body.SetDrag(0.05f);
    auto& vc = truck.AddComponent<VehicleController>();
    vc.SetWheels({TruckWheel({-1.1f, 0, 2.6f}, true), TruckWheel({1.1f, 0, 2.6f}, true),
                  TruckWheel({-1.1f, 0, -2.6f}, false), TruckWheel({1.1f, 0, -2.6f}, false)});
    vc.SetMaxDriveForce(40000.0f);
    // This limit is in km/h, while the controller reports speed in m/s: 60 / 3.6 is about 16.7.
    vc.SetMaxSpeedForward(60.0f);
    vc.SetBrakeForce(60000.0f);
    vc.SetAntiRoll(40000.0f);
    return truck;
}

// The trailer's nose sits on the truck's hitch, 3 m behind the truck's origin, 1.2 m up.
inline GameObject& MakeTrailer(PhysicsScene& s, GameObject& truck) {
    GameObject& trailer = s.world.CreateObject("Trailer");
    const glm::vec3 hitch = truck.transform().TransformPoint({0, 1.2f, -3.0f});
    // Half the 9 m box puts the nose on the hitch. The offset runs along world z and the trailer
    // is not rotated, so the truck must still face +z here.
    trailer.transform().SetPosition(hitch - glm::vec3(0, 0, 4.5f));
    auto& box = trailer.AddComponent<BoxCollider>();
    box.SetSize({2.4f, 1.0f, 9.0f});
    box.SetCenter({0, 0.6f, 0});
    auto& body = trailer.AddComponent<RigidBody>();
    body.SetMass(4000.0f);
    body.SetCenterOfMass({0, 0.3f, -1.0f});
    auto& wheels = trailer.AddComponent<TrailerWheels>();
    WheelSettings l = TruckWheel({-1.1f, -0.3f, -3.5f}, false), r = TruckWheel({1.1f, -0.3f, -3.5f}, false);
    // TruckWheel returns a driven wheel for any that is not in front, so the drive has to be taken
    // off again.
    l.drive = r.drive = false;
    wheels.SetWheels({l, r});
    return trailer;
}

// The coupling as the game builds it: locked position, limited swing about up, limited pitch.
inline ConfigurableJoint& Couple(GameObject& truck, GameObject& trailer, float breakForce = kUnbreakable) {
    auto& joint = truck.AddComponent<ConfigurableJoint>();
    joint.SetConnectedBody(trailer.GetComponent<RigidBody>());
    joint.SetAnchor({0, 1.2f, -3.0f});
    joint.SetAxis({0, 1, 0});
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Locked);
    joint.SetLowAngularXLimit({-80.0f});
    joint.SetHighAngularXLimit({80.0f});
    joint.SetAngularYLimit({15.0f});
    joint.SetProjectionMode(JointProjection::PositionAndRotation);
    joint.SetConnectedMassScale(1.0f);
    joint.SetBreakForce(breakForce);
    return joint;
}

// Zero is +z and positive turns towards +x, so forward (1, 0, 0) gives 90. The result wraps at 180
// degrees, so differences hold just for turns that do not cross it.
inline float HeadingDegrees(const GameObject& go) {
    const glm::vec3 f = go.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace hv::test
