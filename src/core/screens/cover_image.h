#pragma once

#include "engine/core/component.h"

namespace hv::core {

// Crops its object's picture to fill the rect without stretching (backdrops on any aspect ratio).
class CoverImage : public Component {
public:
    void LateUpdate() override;
};

}  // namespace hv::core
