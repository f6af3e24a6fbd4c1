#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The truck's tank, as the refuel button needs it.
class FuelManagerSeam : public WorldInstance<FuelManagerSeam> {
public:
    virtual ~FuelManagerSeam() = default;
    virtual void ResetFuel() = 0;
};

}  // namespace hv::core
