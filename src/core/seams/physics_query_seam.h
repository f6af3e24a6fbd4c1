#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/static_instance.h"

namespace hv::core {

// Ray casts for the teleport's ground probe.
class PhysicsQuerySeam : public WorldInstance<PhysicsQuerySeam> {
public:
    virtual ~PhysicsQuerySeam() = default;
    // The first hit point along the ray, without a length limit.
    virtual std::optional<glm::vec3> Raycast(const glm::vec3& origin, const glm::vec3& direction) const = 0;
};

}  // namespace hv::core
