#pragma once

#include "engine/core/component.h"

namespace hv::core {

// An attention flash on an in-game button.
class ButtonFlashSeam {
public:
    virtual ~ButtonFlashSeam() = default;
    virtual void PlayForward() = 0;
    // Back to the start, disabled, the button's widget opaque white.
    virtual void ResetAndDisable() = 0;
};

// A banner-sized interface element that follows the smart banner's height.
class SmartBannerSizeMatcherSeam : public Component {
public:
    virtual void ForceUpdate() = 0;
};

}  // namespace hv::core
