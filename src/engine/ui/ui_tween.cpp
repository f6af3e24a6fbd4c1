/*
 * Moves one property of a widget between two values over time. Play resets the clock and applies
 * the first value at once, Update turns elapsed time into progress through a run, and Sample eases
 * that progress and writes the mixed value to the widget.
 */
#include "engine/ui/ui_tween.h"

#include <cmath>

#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::ui {

void UiTween::Start() {
    // A Play call made before Start, perhaps a backward one, is not overridden.
    if (playOnStart && !started_) Play(true);
}

void UiTween::Play(bool forward) {
    started_ = true;
    forward_ = forward;
    playing_ = true;
    elapsed_ = 0.0f;
    Sample(0.0f);
}

void UiTween::Sample(float progress) {
    // Backward runs mirror progress before easing, so they retrace the forward curve: progress
    // 0.25 samples the curve at 0.75.
    const float eased = Ease(easing, forward_ ? progress : 1.0f - progress);
    // Mixing with the exact weights 0 and 1 keeps the end values exact.
    Apply(eased >= 1.0f ? to : eased <= 0.0f ? from : from + (to - from) * eased);
}

void UiTween::Update() {
    if (!playing_) return;
    elapsed_ += ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime;
    const float run = elapsed_ - delay;
    if (run < 0.0f) return;
    // A run without length jumps to its end and finishes in every loop mode, which also avoids
    // dividing by zero.
    if (duration <= 0.0f) {
        Sample(1.0f);
        playing_ = false;
        onFinished.Raise();
        return;
    }
    float cycles = run / duration;
    switch (loop) {
        case TweenLoop::Once:
            if (cycles >= 1.0f) {
                Sample(1.0f);
                // Cleared before the event is raised, so a handler can call Play again and the new
                // run survives.
                playing_ = false;
                onFinished.Raise();
                return;
            }
            Sample(cycles);
            return;
        case TweenLoop::Loop:
            Sample(cycles - std::floor(cycles));
            return;
        case TweenLoop::PingPong: {
            // Odd runs go back: 1.25 cycles sample progress 0.75.
            const float phase = std::fmod(cycles, 2.0f);
            Sample(phase <= 1.0f ? phase : 2.0f - phase);
            return;
        }
    }
}

void UiTween::Apply(const glm::vec4& value) {
    if (property == TweenProperty::Color) {
        if (auto* graphic = gameObject().GetComponent<UiGraphic>()) graphic->color = value;
        return;
    }
    UiRect* rect = gameObject().GetComponent<UiRect>();
    if (rect == nullptr) return;
    switch (property) {
        case TweenProperty::Position:
            rect->translation = {value.x, value.y};
            break;
        case TweenProperty::Scale:
            rect->scale = {value.x, value.y};
            break;
        case TweenProperty::Alpha:
            rect->alpha = value.x;
            break;
        case TweenProperty::Color:
            break;
    }
}

}  // namespace hv::ui
