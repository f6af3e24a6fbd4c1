#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace hv {
class World;
}

namespace hv::app {

// Whether the ground at `at` is a junction's paved pad, as a driver sees where the roads meet.
bool OnJunction(const World& world, const glm::vec3& at);

// Metres along `route` from its point nearest `from` to the first point within `scan` metres that lies on a
// junction (0 when `from` is on one already); infinite when none is that near.
float JunctionAlong(const World& world, const std::vector<glm::vec3>& route, const glm::vec3& from,
                    float scan);

}  // namespace hv::app
