#pragma once

#include "engine/core/component.h"

namespace hv::core {

// A banner-sized interface element that follows the smart banner's height.
class SmartBannerSizeMatcherSeam : public Component {
public:
    virtual void ForceUpdate() = 0;
};

}  // namespace hv::core
