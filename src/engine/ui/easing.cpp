/*
 * Turns linear animation progress into shaped progress with closed-form curves. The end points are
 * answered before the switch, so the formulas run just for t strictly between 0 and 1 and their
 * rounding cannot disturb the start or the end. Nothing is stored between calls.
 */
#include "engine/ui/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hv::ui {
namespace {

// Parabolic arcs that meet at the value 1. The later branches shift t to the centre of their arc,
// where the added constant is the lowest point; the comma makes the shift happen before t is
// squared. At t = 0.5 the second arc applies: 0.5 - 1.5 / 2.75 is about -0.045, which gives about
// 0.766.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

}  // namespace

float Ease(Easing easing, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::QuadInOut:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Easing::CubicInOut:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Easing::SineIn:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Easing::SineOut:
            return std::sin(t * pi / 2.0f);
        case Easing::SineInOut:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Easing::BackIn:
            return (back + 1.0f) * t * t * t - back * t * t;
        // u runs from -1 to 0. The curve passes 1 before settling, about 1.088 at t = 0.5, so
        // callers must accept results outside 0..1.
        case Easing::BackOut: {
            const float u = t - 1.0f;
            return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
        }
        case Easing::ElasticOut:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
        case Easing::BounceOut:
            return BounceOut(t);
        case Easing::Count:
            break;
    }
    // Count and values outside the enumeration end up here and stay linear.
    return t;
}

}  // namespace hv::ui
