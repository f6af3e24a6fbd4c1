#pragma once

#include <optional>

#include "core/game/bounds.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// What the game manager needs of the delivery missions.
class MissionsManagerSeam : public WorldInstance<MissionsManagerSeam> {
public:
    virtual ~MissionsManagerSeam() = default;
    virtual bool HasActiveMission() const = 0;
    // The drop-off zone's box (the target highlighter's collider); nothing when there is none.
    virtual std::optional<Bounds> TargetHighlighterBounds() const = 0;
};

}  // namespace hv::core
