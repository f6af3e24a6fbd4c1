#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/content/content_defs.h"

namespace hv {
class World;
class Transform;
}  // namespace hv

namespace hv::driving {

// What the physics already decided, in the truck's local frame (metres, ground at y = 0, +Z forward):
// the body is drawn around these and never moves them.
struct TruckFrame {
    float length = 7.0f, width = 2.5f, cabHeight = 3.2f;
    float wheelRadius = 0.5f;
    float hitchForward = -2.0f, hitchUpward = 1.25f;
    std::vector<glm::vec3> wheels;  // centres, front pair first
};

// Lengthwise extents of the drawn body (z, metres). A long-nose truck has a bonnet from `front` back to
// `cabFront`; a cab-over has cabFront == front. The sleeper, if any, runs from `dayCabRear` to `cabRear`.
struct TruckLayout {
    bool longNose = false;
    bool sleeper = false;
    float front = 0.0f;
    float cabFront = 0.0f;
    float dayCabRear = 0.0f;
    float cabRear = 0.0f;
    float cabFloor = 1.0f;  // y of the cab's underside
    float bonnetTop = 0.0f;
};

TruckLayout LayOutTruck(const content::TruckDef& def, const TruckFrame& frame);

// Content colours are written as "#rrggbb" the way a paint chart shows them; the renderer lights linear
// colours, so paint is converted here or every truck comes out pale.
glm::vec4 PaintColour(const glm::vec4& authored);

// Draws the tractor unit under `exterior` (hidden in the cab view) and the dashboard under `interior`.
// Returns the wheel transforms in the order of `frame.wheels`, for TruckWheelVisuals to spin.
// Meshes and the non-paint materials are shared by every truck.
std::vector<Transform*> BuildTruckLook(World& world, Transform& exterior, Transform& interior,
                                       const content::TruckDef& def, const TruckFrame& frame);

}  // namespace hv::driving
