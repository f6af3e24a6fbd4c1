#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv::driving {

// While the player is to couple a trailer (no job, nothing coupled), the free trailer nearest the truck
// is marked on the minimap, so a first drive knows which one to back up to.
class MinimapTrailerMarker : public Component {
public:
    glm::vec4 colour{0.35f, 0.85f, 1.0f, 1.0f};  // apart from the yellow truck and the green yard
    float maxDistance = 600.0f;                  // m; farther trailers belong to another yard

    void Update() override;
    // Where the free trailer nearest `truck` couples (its nose), when one is within reach.
    std::optional<glm::vec3> NearestFreeTrailer(const glm::vec3& truck) const;
};

}  // namespace hv::driving
