#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class ClickLockManagerSeam : public WorldInstance<ClickLockManagerSeam> {
public:
    virtual ~ClickLockManagerSeam() = default;
    virtual void HideClickLock() = 0;
};

}  // namespace hv::core
