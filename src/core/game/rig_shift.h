#pragma once

#include <glm/glm.hpp>

namespace hv::core {

class VehicleSeam;

// Moves a truck, its coupled trailer and the trailer's cargo by `shift` in one go, between two physics
// steps, so the rig arrives as it left: same speeds, the same pose of truck, trailer and load to each
// other (the hitch and the cargo's ties are not stretched). A broken-off trailer stays where it is.
void ShiftRig(VehicleSeam& truck, const glm::vec3& shift);

}  // namespace hv::core
