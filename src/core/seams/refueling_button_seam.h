#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The out-of-fuel screen's continue button.
class RefuelingButtonSeam : public WorldInstance<RefuelingButtonSeam> {
public:
    virtual ~RefuelingButtonSeam() = default;
    // Does nothing while the refuel wait is still running.
    virtual void RefuelButtonClick() = 0;
};

}  // namespace hv::core
