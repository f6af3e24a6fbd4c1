#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

class GameObject;
class RigidBody;
class TrafficLaneManager;
class Transform;

// The component on every traffic car. A car hit while on the road leaves the lane logic and falls under
// physics with its hazard lights on, and the truck gets back the motion it had before the contact, so
// traffic never shoves the player around. Later hard contacts throw sparks and play a hit sound.
class AICarHandler : public Component {
public:
    RigidBody* selfRigidbody = nullptr;
    int vehicleId = -1;  // the car's index in the traffic manager
    TrafficLaneManager* manager = nullptr;
    bool isHazardLightsEnabled = false;
    Transform* hazardLightsEnabled = nullptr;
    Transform* hazardLightsDisabled = nullptr;
    bool isHlEnabled = false;  // blink phase
    glm::vec3 hlMovedPos{0.0f, -10000.0f, 0.0f};
    glm::vec3 hlOrigPos{0.0f};
    float timeSinceHlChange = 0.0f;  // s
    double lastImpactTime = 0.0;     // s of level time
    GameObject* selfSnow = nullptr;

    void Setup(TrafficLaneManager* manager, int vehicleId, RigidBody* body, Transform* hazardLightsOff,
               Transform* hazardLightsOn);
    void SetHazardLights(bool enable);
    // Blinking for a caller that wants it; the traffic itself leaves switched-on lights lit.
    void UpdateHazardLights(float deltaTime);

    void OnCollisionEnter(const Collision& collision) override;

private:
    void ShowLit(bool lit);
};

}  // namespace hv
