#pragma once

#include "engine/core/static_instance.h"

namespace hv::driving {

// What the truck needs of the running delivery: impacts damage its cargo, and a respawn ends it.
class MissionDamageSeam : public WorldInstance<MissionDamageSeam> {
public:
    virtual ~MissionDamageSeam() = default;
    virtual void TakeDamage(float damage) = 0;
    virtual void EndMissionSilently() = 0;
};

}  // namespace hv::driving
