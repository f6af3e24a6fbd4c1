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
    std::vector<Transform*> wheels;
    AudioSource* hornAudio = nullptr;
    GameObject* colliderObj = nullptr;
    AICarHandler* carHandlerScript = nullptr;
    RigidBody* rigidbody = nullptr;
    Transform* hazardLightsOff = nullptr;
    Transform* hazardLightsOn = nullptr;
};

}  // namespace hv
