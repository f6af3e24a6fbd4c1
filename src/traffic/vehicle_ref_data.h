#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv {

class AICarHandler;
class AudioSource;
class GameObject;
class RigidBody;
class Transform;

// The parts of a traffic car the traffic manager wires up when it spawns one.
class VehicleRefData : public Component {
public:
    std::vector<Transform*> Wheels;
    AudioSource* HornAudio = nullptr;
    GameObject* ColliderObj = nullptr;
    AICarHandler* CarHandlerScript = nullptr;
    RigidBody* Rigidbody = nullptr;
    Transform* HazardLightsOff = nullptr;
    Transform* HazardLightsOn = nullptr;
};

}  // namespace hv
