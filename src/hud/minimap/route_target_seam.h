#pragma once

#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}

namespace hv::hud {

// Where the route guidance leads: the running job's destination. The missions manager provides it.
class RouteTargetSeam : public WorldInstance<RouteTargetSeam> {
public:
    virtual ~RouteTargetSeam() = default;
    // The destination root, or null without a job.
    virtual GameObject* RouteDestination() const = 0;
};

}  // namespace hv::hud
