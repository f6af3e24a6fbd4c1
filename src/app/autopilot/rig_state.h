#pragma once

#include <glm/glm.hpp>

#include "engine/physics/layers.h"

namespace hv {
class Transform;
}
namespace hv::core {
class VehicleSeam;
}
namespace hv::driving {
struct TrailerData;
}

namespace hv::app {

// What the autopilots read of the game to decide what to do next; none of it changes anything.

int Cash();
core::VehicleSeam* Truck();
Transform* TruckTransform();
// Signed speed along the truck's nose, m/s: what the speedometer shows.
float TruckSpeed();
// The yard's record of the coupled trailer, or nothing.
const driving::TrailerData* CoupledTrailer();
// The physics layers traffic cars drive on.
LayerMask TrafficLayers();
// Any traffic car within `radius` of `at`.
bool CarsNear(const glm::vec3& at, float radius);

glm::vec3 Flat3(glm::vec3 v);
// Direction on the ground; straight ahead (+Z) for a vertical or zero vector.
glm::vec3 Flat(glm::vec3 v);

}  // namespace hv::app
