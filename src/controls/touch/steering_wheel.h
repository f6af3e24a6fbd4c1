#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input_state.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"

namespace hv::controls {

class InputManager;

// A picture turned about its centre (the steering wheel's rim and spokes).
class TurnedImage : public ui::UiGraphic {
public:
    ui::Sprite sprite;
    float counterClockwiseDegrees = 0.0f;
    void Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) override;
};

enum class ScreenPosition { Left = 0, Right = 1 };

// The signed angle in degrees from `from` to `to` about `axis` (negative when the axis points against
// their cross product); 0 when the product of their lengths is below 1e-15.
float SignedAngleDegrees(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

// The index of the first touch on the wheel's half of a screen `screenWidth` pixels wide (x left of the
// integer middle for a wheel on the left, right of it for one on the right), or -1.
int WhichTouchIsOnWheel(const std::vector<InputState::Touch>& touches, int screenWidth, ScreenPosition side);

// The on-screen steering wheel. Held, it follows the finger on its half of the screen round its
// centre, at most 18 degrees a frame and 300 either way, and steers by the angle; let go, the steering
// returns to centre at rate 3 per second and the wheel turns back with it.
class SteeringWheel : public ui::UiSelectable {
public:
    bool pressedDown = false;
    glm::vec2 initialTouchPosition{0.0f};
    ui::UiRect* wheelIcon = nullptr;  // the picture that turns; its centre is the wheel's
    TurnedImage* wheelSprite = nullptr;
    int maxDragDistancePixel = 100;
    float iconMaxTurnDegree = 300.0f;
    ScreenPosition wheelPosition = ScreenPosition::Left;
    int wheelTouchIndex = 0;
    glm::vec3 currentDragDir{0.0f}, previousDragDir{0.0f};
    float angleFromStart = 0.0f;
    float angleDifferenceFromLastFrame = 0.0f;
    static constexpr float kMaxStepDegrees = 18.0f;
    static constexpr float kReturnRate = 3.0f;  // per second

    void OnPress(bool isDown);
    void PointerDown(glm::vec2) override { OnPress(true); }
    void PointerUp(glm::vec2, bool) override { OnPress(false); }
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // One frame of the wheel with the given touches (pixels from the bottom-left) and frame time.
    void Step(const std::vector<InputState::Touch>& touches, glm::vec2 screen, float deltaTime);

private:
    void SetSteering(float value);
    float Steering() const;
    void TurnIcon(float degrees);
    InputManager* input_ = nullptr;
};

}  // namespace hv::controls
