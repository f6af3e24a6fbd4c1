#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace hv::hud {

enum class Sides { Left = 0, Right = 1, Top = 2, Bottom = 3 };
// When the adjustment runs: once at creation, on the first frame, on each enable, or every frame.
enum class RunOn { Creation = 0, FirstFrame = 1, EachEnable = 2, EveryFrame = 3 };

// How far (screen pixels) a widget at `self` must move so its `side` keeps `margin` pixels from the
// facing edge of `target` (its left side from the target's right edge, its right from the left, its top
// from the bottom, its bottom from the top); zero when it is that far away already.
glm::vec2 MinDistanceShift(Sides side, const ui::Rect& self, const ui::Rect& target, float margin);

// Keeps a HUD widget at least a margin away from another one, for narrow screens where anchored widgets
// would overlap: the widget moves (keeping its size) just far enough. A widget that has grown since it
// was first laid out, or whose target is hidden or gone, is put back where it was instead.
class AdjustAtMinDistance : public Component {
public:
    ui::UiRect* targetWidget = nullptr;
    float marginDistance = 0.0f;  // reference pixels
    Sides selfSideToAdjust = Sides::Left;
    RunOn selectedRunOn = RunOn::EveryFrame;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Adjust();

private:
    ui::UiRect* self_ = nullptr;
    glm::vec2 initialTranslation_{0.0f};
    glm::vec2 initialSize_{-1.0f};
    glm::vec2 shift_{0.0f};  // reference pixels, on top of the initial translation
};

}  // namespace hv::hud
