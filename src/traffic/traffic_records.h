#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

class AICarHandler;
class AudioSource;
class Collider;
class GameObject;
class RigidBody;
class Transform;

// Why a car slowed down at its last blockage test.
enum class BlockageType : std::uint8_t { Player = 0, AI = 1, PlayerSiren = 2, None = 3 };

// How much work a car gets, by distance from the truck (see TrafficLaneManager::UpdateAICalculationMode).
// 0 full (player test, wheels), 1 alignment, 2 alignment without collisions, 3 parked out of sight,
// 4 just placed on a lane and not yet classified.
inline constexpr int kModeFull = 0;
inline constexpr int kModeParked = 3;
inline constexpr int kModeUnclassified = 4;

// One car on one lane. A car moving to another lane gets a fresh record there. Kept small and dense:
// a lane's records sit in one array, front-most car first.
struct AIVehicleLaneData {
    int vehicleId = 0;
    float vehicleProgress = 0.0f;  // 0 lane start .. 1 lane end
    float vehicleSpeed = 0.0f;     // in units of 15 m/s; 1 is cruising speed
    int calculationMode = kModeUnclassified;
    float timeUntilNextProgressCheck = 0.0f;   // s
    float timeUntilNextDistanceCheck = 0.0f;   // s
    float timeUntilHornCanBeUsedAgain = 0.0f;  // s
    BlockageType lastBlockageReason = BlockageType::None;

    AIVehicleLaneData() = default;
    AIVehicleLaneData(int inVehicleId, float inProgress, float inSpeed)
        : vehicleId(inVehicleId), vehicleProgress(inProgress), vehicleSpeed(inSpeed) {}
};

// The scene side of one traffic car: what is only touched when its mode changes, it honks or it is
// hit. The per-frame state of the car lives in TrafficCarArrays under the same index.
struct CarData {
    GameObject* vehicleObj = nullptr;
    RigidBody* vehicleRigidbody = nullptr;
    std::vector<Transform*> wheels;
    AudioSource* hornAudio = nullptr;
    AICarHandler* carHandler = nullptr;
    std::vector<Collider*> colliders;  // switched off while the car is far away

    CarData() = default;
    CarData(GameObject* inObj, std::vector<Transform*> inWheels, AudioSource* inHorn, RigidBody* inBody,
            AICarHandler* inHandler)
        : vehicleObj(inObj),
          vehicleRigidbody(inBody),
          wheels(std::move(inWheels)),
          hornAudio(inHorn),
          carHandler(inHandler) {}
};

// The following gap is set for cars of this length; longer ones keep that much more room.
inline constexpr float kTypicalCarLength = 4.6f;  // m
inline constexpr float kTypicalCarWidth = 1.8f;   // m

// Hot per-car state, one dense array per field, indexed by VehicleID.
struct TrafficCarArrays {
    std::vector<std::uint8_t> isOnRoad;            // 0 after a hit, until the car is parked again
    std::vector<std::uint8_t> calcMode;            // mirror of the lane record's mode for the physics step
    std::vector<float> speed;                      // copy of the lane speed, written each frame
    std::vector<float> timeSinceLastValidRaycast;  // s
    std::vector<glm::vec3> raycastUpVector;        // road normal at the last hit
    std::vector<float> lastYPoint;                 // smoothed height
    std::vector<float> raycastYPoint;              // road height at the last hit
    std::vector<float> lastYBezierPos;             // lane height at the car's progress last frame
    std::vector<glm::vec3> lastTargetPosition;     // where the physics step moves the body
    std::vector<glm::quat> rotation;      // the car's rotation, written to the scene in the physics step
    std::vector<glm::vec3> bodyPosition;  // where the body was last put by the traffic
    std::vector<float> length;            // bumper to bumper, m
    std::vector<float> width;             // m
    std::vector<float> waited;            // s standing still (a knocked car: lying still), for clearing jams
    std::vector<float> stillAt;           // m along its lane where it has stood since `waited` began
    std::vector<float> cruise;            // cruising speed in lane units (1 = 15 m/s), at most 1
    std::vector<std::int16_t> model;      // index of the car's template, -1 for none

    std::size_t size() const { return isOnRoad.size(); }
    void Append(const glm::vec3& position, const glm::quat& rot) {
        isOnRoad.push_back(1);
        calcMode.push_back(kModeUnclassified);
        speed.push_back(0.0f);
        timeSinceLastValidRaycast.push_back(0.0f);
        raycastUpVector.emplace_back(0.0f, 1.0f, 0.0f);
        lastYPoint.push_back(position.y);
        raycastYPoint.push_back(position.y);
        lastYBezierPos.push_back(position.y);
        lastTargetPosition.push_back(position);
        rotation.push_back(rot);
        bodyPosition.push_back(position);
        length.push_back(kTypicalCarLength);
        width.push_back(kTypicalCarWidth);
        waited.push_back(0.0f);
        stillAt.push_back(0.0f);
        cruise.push_back(1.0f);
        model.push_back(-1);
    }
    void Clear() { *this = TrafficCarArrays{}; }
};

}  // namespace hv
