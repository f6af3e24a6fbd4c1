#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/easing.h"

namespace hv::ui {

enum class TweenProperty { Position, Scale, Alpha, Color };
enum class TweenLoop { Once, Loop, PingPong };

// Animates one value of the widget on its object between `from` and `to`: Position moves the rect's
// translation (x, y in reference pixels), Scale its scale (x, y), Alpha its alpha (x), Color the colour
// of its graphic (r, g, b, a). Interface tweens run on real time by default, so menus animate while
// the game is paused.
class UiTween : public Component {
public:
    TweenProperty property = TweenProperty::Alpha;
    glm::vec4 from{0.0f}, to{1.0f};
    float duration = 0.3f;  // seconds
    float delay = 0.0f;     // seconds before the first run starts
    Easing easing = Easing::QuadOut;
    TweenLoop loop = TweenLoop::Once;
    bool ignoreTimeScale = true;
    bool playOnStart = true;
    Event<> onFinished;

    // Starts from `from` (forward) or from `to` (backward).
    void Play(bool forward = true);
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    // Jumps to progress 0..1 of one run and applies it.
    void Sample(float progress);

    void Start() override;
    void Update() override;

private:
    void Apply(const glm::vec4& value);
    bool playing_ = false;
    bool forward_ = true;
    bool started_ = false;
    float elapsed_ = 0.0f;  // seconds since Play, including the delay
};

}  // namespace hv::ui
