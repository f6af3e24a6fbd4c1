#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The screen manager's switches that the HUD widgets read.
class ScreenManagerHudSeam : public WorldInstance<ScreenManagerHudSeam> {
public:
    virtual ~ScreenManagerHudSeam() = default;
    // Whether the damage indicator may show at all.
    virtual bool ShowDamageEnabled() const = 0;
};

}  // namespace hv::core
