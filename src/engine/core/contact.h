#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace hv {

class GameObject;
class Component;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other body towards this one
    float separation = 0.0f;
};

// What a component receives on collision enter, stay and exit. Filled by the physics backend after
// each step and delivered on the main thread.
struct Collision {
    GameObject* other = nullptr;     // the object owning the other body
    Component* otherBody = nullptr;  // the other rigid body or collider component, when there is one
    int otherLayer = 0;
    glm::vec3 impulse{0.0f};  // total impulse applied in this step (N*s)
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
    Component* otherCollider = nullptr;  // the other side's collider (its object carries the tag)
    Component* thisCollider = nullptr;   // which of this body's colliders was touched
};

// Trigger enter, stay and exit: the collider that entered or left.
struct TriggerContact {
    GameObject* other = nullptr;
    Component* otherCollider = nullptr;
    int otherLayer = 0;
};

}  // namespace hv
