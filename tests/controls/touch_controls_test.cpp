// The on-screen driving controls: the pedal and turn buttons' table, the steering wheel's geometry, tilt
// calibration and bad sensor readings, the drag joystick's limits, and fingers through the interface.
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "controls/effects/limit_render_distance.h"
#include "controls/touch/drag_joystick.h"
#include "controls/touch/pedal_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/tilt_steering.h"
#include "controls/touch/touch_axes.h"
#include "controls_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_system.h"

namespace hv::controls {
namespace {

using Phase = InputState::Touch::Phase;

class TouchControlsTest : public test::ControlsTest {
protected:
    TouchControlsTest() {
        frame_.SetScreenSize({1280, 720});
        world_.AddSystem(&ui_);
    }
    ~TouchControlsTest() override { world_.RemoveSystem(&ui_); }

    // A widget on a 1280x720 canvas at `rect` (pixels, top-left origin).
    template <class T>
    T& Widget(const char* name, glm::vec2 min, glm::vec2 size) {
        if (canvas_ == nullptr) {
            canvas_ = &world_.CreateObject("canvas");
            canvas_->AddComponent<ui::UiCanvas>();
        }
        GameObject& o = world_.CreateObject(name, &canvas_->transform());
        auto& rect = o.AddComponent<ui::UiRect>();
        rect.placement = ui::RectPlacement::At(ui::Anchor::TopLeft, size, min);
        auto& image = o.AddComponent<ui::UiImage>();
        image.raycastTarget = true;
        return o.AddComponent<T>();
    }
    void Finger(int id, glm::vec2 topLeft, Phase phase) {
        const glm::vec2 at{topLeft.x, 720.0f - topLeft.y};
        for (auto& t : input_.touches())
            if (t.id == id) {
                t.position = at;
                t.phase = phase;
                return;
            }
        input_.touches().push_back({id, at, phase});
    }
    void AgeFingers() {
        std::erase_if(input_.touches(), [](const auto& t) { return t.phase == Phase::Ended; });
        for (auto& t : input_.touches()) t.phase = Phase::Stationary;
    }

    UiFrame frame_;
    ScopedInstance<UiFrame> frameScope_{&frame_};
    ui::UiSystem ui_;
    GameObject* canvas_ = nullptr;
};

TEST(PedalTable, EachButtonDrivesItsAxisAndUnknownTypesNothing) {
    struct Row {
        int type;
        const char* axis;
        float pressed;
    };
    const Row rows[] = {{0, kTouchThrottleAxis, 1.0f}, {1, kTouchThrottleAxis, -1.0f},
                        {2, kTouchSteerAxis, -1.0f},   {3, kTouchSteerAxis, 1.0f},
                        {4, kTouchLeanAxis, -1.0f},    {5, kTouchLeanAxis, 1.0f}};
    for (const Row& row : rows) {
        const auto effect = PedalEffectOf(row.type);
        ASSERT_TRUE(effect) << row.type;
        EXPECT_STREQ(effect->axis, row.axis) << row.type;
        EXPECT_EQ(effect->pressed, row.pressed) << row.type;
    }
    EXPECT_FALSE(PedalEffectOf(-1));
    EXPECT_FALSE(PedalEffectOf(6));
}

TEST_F(TouchControlsTest, ThrottleAndSteerWithTwoFingersAndBothLetGo) {
    InputManager& input = CreateInput();
    auto& gas = Widget<PedalButton>("gas", {1100, 500}, {120, 180});
    gas.buttonType = static_cast<int>(PedalType::Accelerator);
    auto& left = Widget<PedalButton>("left", {30, 560}, {130, 130});
    left.buttonType = static_cast<int>(PedalType::LeftTurn);
    Frame();  // laid out

    Finger(1, {1160, 600}, Phase::Began);
    Finger(2, {95, 625}, Phase::Began);
    Frame();
    EXPECT_EQ(input.GetAxis(kTouchThrottleAxis), 1.0f);
    EXPECT_EQ(input.GetAxis(kTouchSteerAxis), -1.0f);
    EXPECT_EQ(input.GetAcceleration(), 1.0f);
    EXPECT_EQ(input.GetHorizontalTurn(), -1.0f);
    // The turn buttons steer all or nothing, so the truck turns its wheels at the keys' rate.
    EXPECT_TRUE(input.SteeringFromButtons());

    AgeFingers();
    Finger(1, {1160, 600}, Phase::Ended);
    Frame();
    EXPECT_EQ(input.GetAxis(kTouchThrottleAxis), 0.0f);
    EXPECT_EQ(input.GetAxis(kTouchSteerAxis), -1.0f);
    // The steering finger slides off the screen's edge and is lifted there: still a release.
    AgeFingers();
    Finger(2, {-40, 900}, Phase::Ended);
    Frame();
    EXPECT_EQ(input.GetAxis(kTouchSteerAxis), 0.0f);
}

TEST_F(TouchControlsTest, AcceleratorAndBrakeReleasedTogetherLeaveZeroWhicheverIsLast) {
    InputManager& input = CreateInput();
    for (bool brakeLast : {false, true}) {
        GameObject& holder = world_.CreateObject("pedals");
        auto& gas = holder.AddComponent<PedalButton>();
        auto& brake = holder.AddComponent<PedalButton>();
        gas.buttonType = static_cast<int>(PedalType::Accelerator);
        brake.buttonType = static_cast<int>(PedalType::Break);
        gas.OnPress(true);
        brake.OnPress(true);
        (brakeLast ? gas : brake).OnPress(false);
        (brakeLast ? brake : gas).OnPress(false);
        EXPECT_EQ(input.GetAxis(kTouchThrottleAxis), 0.0f) << brakeLast;
    }
}

TEST_F(TouchControlsTest, APedalHiddenWhileHeldLetsGo) {
    InputManager& input = CreateInput();
    auto& gas = Widget<PedalButton>("gas", {1100, 500}, {120, 180});
    Frame();
    Finger(1, {1160, 600}, Phase::Began);
    Frame();
    ASSERT_EQ(input.GetAxis(kTouchThrottleAxis), 1.0f);
    gas.gameObject().SetActive(false);  // a screen comes over the game, the finger stays down
    Frame();
    EXPECT_EQ(input.GetAxis(kTouchThrottleAxis), 0.0f);
}

TEST(WheelGeometry, SignedAngleAndWhichTouch) {
    const glm::vec3 z{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(SignedAngleDegrees({1, 0, 0}, {0, 1, 0}, z), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngleDegrees({1, 0, 0}, {0, -1, 0}, z), -90.0f, 1e-4f);
    EXPECT_EQ(SignedAngleDegrees({0, 0, 0}, {0, 1, 0}, z), 0.0f);  // the first frame after a press

    std::vector<InputState::Touch> touches{
        {1, {700, 100}, Phase::Began}, {2, {640, 100}, Phase::Began}, {3, {200, 100}, Phase::Began}};
    EXPECT_EQ(WhichTouchIsOnWheel(touches, 1281, ScreenPosition::Left), 2);  // the integer middle is 640
    EXPECT_EQ(WhichTouchIsOnWheel(touches, 1281, ScreenPosition::Right), 0);
    EXPECT_EQ(WhichTouchIsOnWheel({touches[1]}, 1280, ScreenPosition::Right), -1);  // on the middle
    EXPECT_EQ(WhichTouchIsOnWheel({}, 1280, ScreenPosition::Left), -1);
}

// A wheel centred at (200, 200) from the bottom-left of a 1280x720 screen.
class WheelTest : public TouchControlsTest {
protected:
    WheelTest() : input(CreateInput()), wheel(Widget<SteeringWheel>("wheel", {100, 420}, {200, 200})) {
        wheel.wheelIcon = wheel.gameObject().GetComponent<ui::UiRect>();
        Frame();  // laid out, started
    }
    static std::vector<InputState::Touch> At(float degrees, float radius = 80.0f) {
        const float a = glm::radians(degrees);
        return {{1, glm::vec2(200.0f) + radius * glm::vec2(std::cos(a), std::sin(a)), Phase::Moved}};
    }
    void Hold(float degrees) {
        input_.touches() = At(degrees);
        wheel.OnPress(true);
    }
    void Step(float degrees, float dt = 1.0f / 60.0f) { wheel.Step(At(degrees), {1280, 720}, dt); }

    InputManager& input;
    SteeringWheel& wheel;
};

TEST_F(WheelTest, AFastCircularDragTurnsAtMostEighteenDegreesAFrame) {
    Hold(0.0f);
    Step(0.0f);
    Step(60.0f);  // counter-clockwise: steering left
    EXPECT_FLOAT_EQ(wheel.angleFromStart, 18.0f);
    EXPECT_FLOAT_EQ(wheel.angleDifferenceFromLastFrame, 18.0f);
    EXPECT_FLOAT_EQ(input.GetAxis(kTouchSteerAxis), -18.0f / 300.0f);
    Step(50.0f);  // back a little: follows exactly
    EXPECT_NEAR(wheel.angleFromStart, 8.0f, 1e-3f);
}

TEST_F(WheelTest, HeldPastTheLockItStopsAtThreeHundredDegreesAndFullSteering) {
    for (float sign : {1.0f, -1.0f}) {
        wheel.angleFromStart = 0.0f;
        Hold(0.0f);
        Step(0.0f);
        for (int i = 1; i <= 40; ++i) Step(sign * 15.0f * static_cast<float>(i));  // 600 degrees round
        EXPECT_FLOAT_EQ(wheel.angleFromStart, sign * 300.0f);
        EXPECT_EQ(wheel.angleDifferenceFromLastFrame, 0.0f);
        EXPECT_FLOAT_EQ(input.GetAxis(kTouchSteerAxis), -sign);
        wheel.OnPress(false);
    }
}

TEST_F(WheelTest, ReleasedTheSteeringReturnsAtRateThreePerSecondAndARegrabCarriesOn) {
    Hold(0.0f);
    Step(0.0f);
    for (int i = 1; i <= 6; ++i) Step(15.0f * static_cast<float>(i));  // 90 degrees left
    ASSERT_NEAR(input.GetAxis(kTouchSteerAxis), -0.3f, 1e-5f);
    wheel.OnPress(false);
    Step(0.0f, 0.1f);
    EXPECT_NEAR(input.GetAxis(kTouchSteerAxis), -0.3f * 0.7f, 1e-6f);
    // Taken again while it returns, the wheel carries on from where it is instead of flipping over.
    const float before = input.GetAxis(kTouchSteerAxis);
    Hold(90.0f);
    Step(90.0f);
    EXPECT_NEAR(input.GetAxis(kTouchSteerAxis), before, 1e-6f);
    wheel.OnPress(false);
    Step(0.0f, 1.0f / 3.0f);  // a third of a second or more: centred at once
    EXPECT_EQ(input.GetAxis(kTouchSteerAxis), 0.0f);
}

TEST_F(WheelTest, APressOnTheOtherHalfIsIgnoredAndAHeldWheelWithoutItsTouchWaits) {
    input_.touches() = {{1, {900, 200}, Phase::Began}};
    wheel.OnPress(true);
    EXPECT_FALSE(wheel.pressedDown);
    Hold(0.0f);
    Step(0.0f);
    wheel.Step({}, {1280, 720}, 1.0f / 60.0f);  // the finger moved over to the other half: nothing
    EXPECT_EQ(wheel.angleFromStart, 0.0f);
    EXPECT_TRUE(wheel.pressedDown);
}

TEST(Tilt, HeldAtTheCalibrationAttitudeItSteersStraight) {
    TiltSteering tilt;
    const glm::vec3 rest = glm::normalize(glm::vec3(0.1f, -0.55f, -0.8f));
    EXPECT_NEAR(tilt.SteeringFrom(rest, 1.0f / 60.0f), 0.0f, 1e-6f);  // the first reading calibrates
    EXPECT_TRUE(tilt.isCalibrated());
    for (int i = 0; i < 30; ++i) EXPECT_NEAR(tilt.SteeringFrom(rest, 1.0f / 60.0f), 0.0f, 1e-5f);
    // Rolled to the right of the rest attitude it steers right, by the sine of the roll.
    const glm::quat toRest = glm::rotation(glm::vec3(0, 0, -1), rest);
    const glm::vec3 rolled = toRest * glm::vec3(std::sin(0.3f), 0.0f, -std::cos(0.3f));
    float steer = 0.0f;
    for (int i = 0; i < 60; ++i) steer = tilt.SteeringFrom(rolled, 1.0f / 60.0f);
    EXPECT_NEAR(steer, std::sin(0.3f), 1e-3f);
    // Calibrated again there, that attitude is straight ahead.
    tilt.SetCalibrationAngle();
    EXPECT_NEAR(tilt.SteeringFrom(rolled, 1.0f / 60.0f), 0.0f, 1e-5f);
}

TEST(Tilt, BadReadingsAndALostSensorSteerStraightAndLeaveNoTrace) {
    TiltSteering tilt;
    const glm::vec3 rest{0.0f, 0.0f, -1.0f};
    tilt.SteeringFrom(rest, 1.0f / 60.0f);
    const glm::vec3 right{0.5f, 0.0f, -0.866f};
    for (int i = 0; i < 60; ++i) tilt.SteeringFrom(right, 1.0f / 60.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const std::optional<glm::vec3>& bad :
         std::vector<std::optional<glm::vec3>>{glm::vec3(nan, 0, -1), glm::vec3(0, inf, -1),
                                               glm::vec3(1e30f, 0, 0), glm::vec3(0.0f), std::nullopt}) {
        EXPECT_EQ(tilt.SteeringFrom(bad, 1.0f / 60.0f), 0.0f);
        EXPECT_TRUE(std::isfinite(tilt.rawSmoothedAngle.x) && std::isfinite(tilt.rawSmoothedAngle.y) &&
                    std::isfinite(tilt.rawSmoothedAngle.z));
        EXPECT_LT(glm::length(tilt.rawSmoothedAngle), 1.01f);
    }
    // The sensor back (a controller plugged in again): the attitude held now is straight ahead.
    EXPECT_NEAR(tilt.SteeringFrom(right, 1.0f / 60.0f), 0.0f, 1e-5f);
    // A frame time that is not a number moves nothing.
    EXPECT_TRUE(std::isfinite(tilt.SteeringFrom(rest, nan)));
}

TEST(Tilt, AScreenFacingDownStaysFiniteFrameAfterFrame) {
    TiltSteering tilt;
    tilt.SteeringFrom(glm::vec3(0.0f, -0.3f, -0.95f), 1.0f / 60.0f);
    const glm::vec3 faceDown = glm::normalize(glm::vec3(0.2f, 0.3f, 0.9f));
    for (int i = 0; i < 600; ++i) {
        const float steer = tilt.SteeringFrom(faceDown, 1.0f / 60.0f);
        ASSERT_TRUE(std::isfinite(steer)) << i;
        ASSERT_LE(std::abs(steer), 1.0f);
    }
    EXPECT_LT(glm::length(tilt.rawSmoothedAngle), 1.01f);
}

TEST_F(TouchControlsTest, StalledJoystickTakesNoDownwardDragAndStopsAtTheRim) {
    InputManager& input = CreateInput();
    GameObject& knob = world_.CreateObject("knob");
    knob.AddComponent<ui::UiRect>();
    knob.AddComponent<ui::UiImage>();
    GameObject& base = world_.CreateObject("joystick");
    base.SetActive(false);
    auto& stick = base.AddComponent<DragJoystick>();
    stick.joystickObject = &knob;
    base.SetActive(true);
    stick.isStalled = true;
    stick.OnDrag({0.0f, -30.0f});
    EXPECT_EQ(stick.percentMovement, glm::vec2(0.0f));
    stick.ResetPosition();
    stick.OnDrag({80.0f, 60.0f});  // 100 units out: on the rim along the same direction
    EXPECT_NEAR(glm::length(stick.percentMovement), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.percentMovement.x, 0.8f, 1e-5f);
    EXPECT_NEAR(input.GetAxis(kJoystickHorizontalAxis), 0.8f, 1e-5f);
    EXPECT_NEAR(input.GetAxis(kJoystickVerticalAxis), 0.6f, 1e-5f);
    stick.OnDragEnd();
    EXPECT_EQ(input.GetAxis(kJoystickHorizontalAxis), 0.0f);
    stick.SetPosition({std::numeric_limits<float>::quiet_NaN(), 1.0f}, true);  // bad input: home
    EXPECT_EQ(stick.percentMovement, glm::vec2(0.0f));

    world_.CreateObject("second joystick").AddComponent<DragJoystick>();
    Frame();
    // The second one removes itself (its object may go too: nothing of it is read after the frame).
    EXPECT_EQ(world_.FindObjectsOfType<DragJoystick>(true).size(), 1u);
}

TEST_F(TouchControlsTest, LayerDrawDistancesGoToTheirLayersAndTheRestKeepTheFarPlane) {
    Layers::SetName(15, "Props");
    GameObject& eye = world_.CreateObject("eye");
    Camera& camera = eye.AddComponent<Camera>();
    auto& limit = eye.AddComponent<LimitRenderDistance>();
    limit.renderLimitData = {{"Props", 650.0f}, {"NoSuchLayer", 10.0f}, {"Props", -5.0f}};
    LayerRenderLimitData unset;
    unset.layerName = "Props";
    EXPECT_EQ(unset.renderDistance, 200.0f);  // an entry without a distance
    limit.Apply();
    EXPECT_EQ(camera.layerCullDistances[15], 650.0f);  // the bad entries after it are skipped
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (layer != 15) {
            EXPECT_EQ(camera.layerCullDistances[static_cast<std::size_t>(layer)], 0.0f) << layer;
        }
    // Without a camera it says so and does nothing.
    GameObject& bare = world_.CreateObject("no camera");
    auto& lonely = bare.AddComponent<LimitRenderDistance>();
    lonely.Apply();
    EXPECT_EQ(lonely.selfCamera, nullptr);
}

}  // namespace
}  // namespace hv::controls
