#pragma once

namespace hv::ui {

enum class Easing {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,  // overshoot slightly before / after
    ElasticOut,
    BounceOut,
    Count
};

// Maps progress 0..1 to eased progress; t is clamped, and every curve gives exactly 0 at 0 and 1 at 1.
float Ease(Easing easing, float t);

}  // namespace hv::ui
