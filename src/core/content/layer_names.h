#pragma once

namespace hv::content {

// The physics layer the player's truck and its trailer sit on. The shipped content (and the collision
// matrix built from it) names it "Bike", so the stored name stays; code asks for it by this name.
inline constexpr const char* kTruckLayerName = "Bike";

}  // namespace hv::content
