#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The HUD's labels and damage read-out, as the truck roster and the missions refresh them.
enum class LabelType { Speed = 0, Siren = 1 };

class IngameLabelManagerSeam : public WorldInstance<IngameLabelManagerSeam> {
public:
    virtual ~IngameLabelManagerSeam() = default;
    // A non-empty forceLabel is shown as it is.
    virtual void UpdateLabel(LabelType label, const char* forceLabel) = 0;
};

class DamageIndicatorSeam : public WorldInstance<DamageIndicatorSeam> {
public:
    virtual ~DamageIndicatorSeam() = default;
    virtual void ShowDamage(float damage, float totalDamage) = 0;
};

}  // namespace hv::core
