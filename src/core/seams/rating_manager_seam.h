/*
 * Abstract calls that open the more-games and rating links; neither reports whether opening
 * succeeded.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class RatingManagerSeam : public WorldInstance<RatingManagerSeam> {
public:
    virtual ~RatingManagerSeam() = default;
    virtual void OpenMoreGamesLink() = 0;
    virtual void OpenRateLink() = 0;
};

}  // namespace hv::core
