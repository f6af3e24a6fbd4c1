#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

class Collider;

// One wheel as authored. Physical units throughout; the backend converts to its own.
struct WheelSettings {
    std::string name;
    glm::vec3 position{0.0f};           // wheel centre at rest, in the vehicle object's local space (m)
    float radius = 0.5f;                // m
    float width = 0.3f;                 // m, for skid marks
    float suspensionRestLength = 0.3f;  // m from the mount point down to the wheel centre at rest
    float suspensionTravel = 0.25f;     // m the wheel may move up from rest
    float springRate = 60000.0f;        // N/m
    float damperCompression = 4000.0f;  // N·s/m
    float damperRelaxation = 5000.0f;   // N·s/m
    float maxSuspensionForce = 1.0e6f;  // N
    float friction = 1.6f;              // grip as a multiple of the wheel load
    float rollInfluence = 0.1f;         // 0 keeps side forces at ground level, 1 applies them at the axle
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
};

// What the simulation made of a wheel in the last step.
struct WheelState {
    bool grounded = false;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    Collider* ground = nullptr;
    float compression = 0.0f;       // m above rest
    float suspensionForce = 0.0f;   // N
    float spinAngle = 0.0f;         // rad, accumulated
    float spinSpeed = 0.0f;         // rad/s
    float steerAngle = 0.0f;        // rad, positive turns right
    float lateralSlip = 0.0f;       // m/s the contact patch slides sideways
    float longitudinalSlip = 0.0f;  // 0 rolling .. 1 sliding along the wheel's heading
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the vehicle logic asks of a wheel for the next step.
struct WheelCommand {
    float engineForce = 0.0f;  // N along the wheel's heading
    float brakeForce = 0.0f;   // N
    float steerAngle = 0.0f;   // rad, positive turns right
};

}  // namespace hv
