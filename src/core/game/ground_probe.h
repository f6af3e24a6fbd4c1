#pragma once

#include <glm/glm.hpp>

namespace hv {
class PhysicsWorld;
}  // namespace hv

namespace hv::core {

// The wrap-around map's teleport keeps the rig as high above the ground as it was: the shift's height is
// the difference between the ground under the truck now and the ground where it lands, found by ray
// casts on the layers wheels drive on ("Road", "Terrain"). Where either side has no ground below it,
// the shift keeps its height.
glm::vec3 LandOnGround(const PhysicsWorld& physics, const glm::vec3& start, const glm::vec3& shift);

}  // namespace hv::core
