#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"

namespace hv {

class World;

struct RoadHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// Finds the road surface under a car. The game asks the physics world; tests and benchmarks give a
// flat or scripted surface so the traffic runs without a physics backend.
class RoadProbe {
public:
    virtual ~RoadProbe() = default;
    virtual std::optional<RoadHit> CastDown(const glm::vec3& origin, float maxDistance,
                                            LayerMask roadMask) = 0;
};

// Ray casts through the world's physics system; hits nothing when there is none.
class PhysicsRoadProbe : public RoadProbe {
public:
    explicit PhysicsRoadProbe(const World& world) : world_(world) {}
    std::optional<RoadHit> CastDown(const glm::vec3& origin, float maxDistance, LayerMask roadMask) override;

private:
    const World& world_;
};

// A level road at a fixed height everywhere.
class FlatRoadProbe : public RoadProbe {
public:
    explicit FlatRoadProbe(float height = 0.0f) : height_(height) {}
    std::optional<RoadHit> CastDown(const glm::vec3& origin, float maxDistance, LayerMask) override {
        if (origin.y < height_ || origin.y - height_ > maxDistance) return std::nullopt;
        return RoadHit{{origin.x, height_, origin.z}, {0.0f, 1.0f, 0.0f}};
    }

private:
    float height_;
};

}  // namespace hv
