#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv::controls {

// The float-equality test the controls use for "nothing injected": |x| below a relative tolerance or a
// few smallest floats.
inline bool ApproximatelyZero(float x) {
    return std::abs(x) < std::max(1e-6f * std::abs(x), std::numeric_limits<float>::denorm_min() * 8.0f);
}

inline float Clamp11(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// Values inside the dead zone read 0; beyond it the travel is rescaled to start at 0 so the stick still
// reaches full lock.
inline float ApplyDeadZone(float value, float deadZone) {
    if (deadZone <= 0.0f) return value;
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) return 0.0f;
    if (deadZone >= 1.0f) return 0.0f;
    return std::copysign(std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f), value);
}

// Of several sources for one input, the one pushed furthest wins, so a stick held left beats a resting
// second stick instead of losing to its 0.
inline float Strongest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

}  // namespace hv::controls
