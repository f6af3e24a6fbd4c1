#pragma once

#include "engine/core/component.h"

namespace hv::driving {

// Remembers whether its object is inside water.
class WaterDetectionHandler : public Component {
public:
    bool isInWater = false;
    void ResetState() { isInWater = false; }
    void OnTriggerEnter(const TriggerContact& contact) override;
    void OnTriggerExit(const TriggerContact& contact) override;
};

}  // namespace hv::driving
