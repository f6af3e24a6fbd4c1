#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

class ClickLockManagerSeam : public WorldInstance<ClickLockManagerSeam> {
public:
    virtual ~ClickLockManagerSeam() = default;
    // Covers the screen with a short message while the game waits on a service; one Hide per Show.
    virtual void ShowClickLock(std::string_view message) = 0;
    virtual void HideClickLock() = 0;
};

}  // namespace hv::core
