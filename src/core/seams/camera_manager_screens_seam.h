/*
 * Lets callers step to the next camera angle without depending on a concrete camera class.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class CameraManagerScreensSeam : public WorldInstance<CameraManagerScreensSeam> {
public:
    virtual ~CameraManagerScreensSeam() = default;
    virtual void NextCameraAngle() = 0;
};

}  // namespace hv::core
