#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class HouseAdManagerSeam : public WorldInstance<HouseAdManagerSeam> {
public:
    virtual ~HouseAdManagerSeam() = default;
    // Retries the catalogue download when none has begun since launch.
    virtual void RefreshBanners(int slot) = 0;
};

}  // namespace hv::core
