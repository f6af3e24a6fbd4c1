#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv::driving {

// Puts each wheel model where the simulation has its wheel: suspension travel, steering and spin.
class TruckWheelVisuals : public Component {
public:
    std::vector<Transform*> wheels;  // one per wheel of the truck's controller, in the same order
    void LateUpdate() override;
};

}  // namespace hv::driving
