#pragma once

#include <cmath>

namespace hv {

// The shortest turn from one heading to another, in degrees folded into -180..180 (a turn from 350
// to 10 is +20, not -340), so steering and camera swings never go the long way round.
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace hv
