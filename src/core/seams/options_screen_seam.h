#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// What the options screen's buttons ask of the component that owns the player's options.
class OptionsScreenSeam : public WorldInstance<OptionsScreenSeam> {
public:
    virtual ~OptionsScreenSeam() = default;
    // One step of a setting: which setting, and up or down.
    virtual void StepSetting(int setting, bool up) = 0;
    // The next key or controller button pressed becomes this binding; Escape cancels.
    virtual void BeginRebind(int binding) = 0;
    virtual void ResetBindings() = 0;
    // The screen goes away: a capture still waiting for a key is cancelled.
    virtual void Closed() = 0;
};

}  // namespace hv::core
