/*
 * SubmitRating takes no argument, so an implementer has to remember the level last given to
 * SetStarLevel.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class RatingPopupManagerSeam : public WorldInstance<RatingPopupManagerSeam> {
public:
    virtual ~RatingPopupManagerSeam() = default;
    virtual void SetStarLevel(int stars) = 0;  // 1 to 5
    virtual void SubmitRating() = 0;
    virtual void HideScreen() = 0;
};

}  // namespace hv::core
