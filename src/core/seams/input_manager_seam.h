#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// What the game manager needs of the input mapping.
class InputManagerSeam : public WorldInstance<InputManagerSeam> {
public:
    virtual ~InputManagerSeam() = default;
    // The back key was pressed this frame.
    virtual bool GetBackscreenKey() const = 0;
    virtual bool IsControllerActive() const = 0;
    // A logical button ("btn_top", "btn_right", "right_bumper") went down this frame.
    virtual bool GetButtonDown(std::string_view logicalName) const = 0;
    virtual void SetAxis(std::string_view name, float value) = 0;
};

}  // namespace hv::core
