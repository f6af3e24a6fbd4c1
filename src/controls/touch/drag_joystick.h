#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_selectable.h"

namespace hv::controls {

// A knob dragged inside a circle, writing the plain axes "Horizontal" and "Vertical" as fractions of
// its travel. Stalled, it takes no downward positions. One per scene: a second logs a warning and
// destroys its object.
class DragJoystick : public ui::UiSelectable {
public:
    GameObject* joystickObject = nullptr;  // the knob
    ui::UiGraphic* joystickSprite = nullptr;
    glm::vec2 curPos{0.0f};
    glm::vec2 percentMovement{0.0f};
    float lerpSpeed = 10.0f;
    float moveDistance = 50.0f;  // knob travel radius, interface units
    bool isEnabled = true;
    bool isStalled = false;

    void Awake() override;
    bool isInstance() const { return isInstance_; }

    void OnDrag(glm::vec2 movement);
    void OnDragEnd();
    void SetPosition(glm::vec2 position, bool isPercentage);
    void ResetPosition();
    void ToggleJoystickControl(bool active);

    // Screen drags (pixels, y down) in interface units with y up.
    void PointerDrag(glm::vec2, glm::vec2 delta) override;
    void PointerUp(glm::vec2, bool) override { OnDragEnd(); }
    void OnDisable() override;

private:
    bool isInstance_ = false;
};

}  // namespace hv::controls
