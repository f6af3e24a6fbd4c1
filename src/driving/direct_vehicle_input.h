#pragma once

#include "engine/core/component.h"

namespace hv::driving {

// Drives the active truck straight from the "Vertical" and "Horizontal" axes (and "Handbrake") when the
// scene has no input mapping: bare headless runs, tools and tests. With an input manager present it
// stays out of the way and the mapping drives the truck.
class DirectVehicleInput : public Component {
public:
    void Update() override;
};

}  // namespace hv::driving
