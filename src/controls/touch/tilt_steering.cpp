/*
 * Turns the accelerometer's reading into the touch steering axis. Update passes the reading to
 * SteeringFrom, which stores it, calibrates if that is due, and has GetAngle smooth it and rotate
 * it by the calibration; the sideways part, clamped to -1..1, goes to the input manager.
 * SetCalibrationAngle takes the same calibration from outside that frame path, or leaves it
 * pending for SteeringFrom when the stored reading cannot be used.
 */
#include "controls/touch/tilt_steering.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "controls/input_manager.h"
#include "controls/touch/touch_axes.h"
#include "core/game/game_context.h"
#include "core/game/game_manager.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace hv::controls {

bool TiltSteering::Usable(const std::optional<glm::vec3>& reading) {
    if (!reading) return false;
    const glm::vec3 a = *reading;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return false;
    const float length = glm::length(a);
    // Calibrate normalises a usable reading, so one of nearly zero length must be refused: it has
    // no direction.
    return length <= kMaxReading && length > 1e-3f;
}

glm::vec3 TiltSteering::Smooth(glm::vec3 a, float t) {
    // Closes part of the gap to the new reading: at 20 per second a frame of 0.016 s closes about
    // a third, while a frame of 0.1 s would give 2, which the clamp cuts to 1 so the value never
    // overshoots.
    rawSmoothedAngle += (a - rawSmoothedAngle) * std::clamp(t, 0.0f, 1.0f);
    glm::vec3 s = rawSmoothedAngle;
    // Screen facing down: the forward reading is bent so tipping further still reads as more tilt. Only
    // the answer is bent: kept in the smoothed value, the bend would feed on itself every frame
    // (2y + 1 of 2y + 1 ...) until the reading overflowed.
    if (s.z > 0.0f) s.y = s.y >= 0.0f ? 2.0f * s.y + 1.0f : -1.0f;
    return s;
}

glm::vec3 TiltSteering::GetAngle(bool doInstant) {
    if (!Usable(reading_)) return glm::vec3(0.0f);
    const float t = doInstant ? 1.0f : lerpSpeed * unscaledDelta_;
    const glm::vec3 s = Smooth(*reading_, t);
    return glm::vec3(calibrationMatrix * glm::vec4(s, 0.0f));
}

void TiltSteering::SetCalibrationAngle() {
    // Reads the sensor here because Update may be returning early, and reading_ would then be old.
    if (const InputState* state = InputState::Instance()) reading_ = state->acceleration();
    Calibrate();
}

void TiltSteering::Calibrate() {
    if (!Usable(reading_)) {
        // Nothing to calibrate on yet: the first good reading does it.
        calibrationWanted_ = true;
        return;
    }
    // A factor of 1 drops the old smoothing, so the attitude held now is the one the matrix turns
    // to (0, 0, -1), where steering is 0.
    const glm::vec3 rest = glm::normalize(Smooth(*reading_, 1.0f));
    const glm::quat q = glm::rotation(glm::vec3(0.0f, 0.0f, -1.0f), rest);
    calibrationMatrix = glm::inverse(glm::mat4_cast(q));
    calibrated_ = true;
    calibrationWanted_ = false;
}

float TiltSteering::SteeringFrom(std::optional<glm::vec3> reading, float unscaledDeltaTime) {
    reading_ = reading;
    // A NaN frame time would pass through the clamp in Smooth and stay in rawSmoothedAngle, since
    // each smoothed value is built on the last.
    unscaledDelta_ = std::isfinite(unscaledDeltaTime) ? std::max(0.0f, unscaledDeltaTime) : 0.0f;
    const bool usable = Usable(reading_);
    if (usable && (!hadReading_ || calibrationWanted_)) {
        // The very first calibration is not logged.
        if (hadReading_ || calibrated_ || calibrationWanted_)
            log::Info("Tilt: sensor reading again, calibrating");
        hadReading_ = true;
        Calibrate();
    }
    if (!usable) {
        if (hadReading_) log::Warn("Tilt: no usable accelerometer reading; steering held straight");
        hadReading_ = false;
        return 0.0f;
    }
    const float x = GetAngle(false).x;
    return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}

void TiltSteering::Update() {
    const core::GameContext context = core::GameContext::Of(*this);
    const core::GameManager* game = context.Find<core::GameManager>();
    if (game == nullptr || game->SelectedControlMethod() != core::ControlMethods::Tilt) return;
    const core::ScreenManagerSeam* screens = context.Find<core::ScreenManagerSeam>();
    if (screens == nullptr || !screens->IsScreenActive(core::ScreenType::Ingame)) return;
    InputManager* input = context.Find<InputManager>();
    if (input == nullptr || input->IsControllerActive()) return;
    const InputState* state = InputState::Instance();
    const float steer = SteeringFrom(state != nullptr ? state->acceleration() : std::nullopt,
                                     gameObject().world().time().unscaledDeltaTime);
    // Without a reading the steering is let go once, then left to the turn buttons shown instead.
    if (hadReading_ || wasSteering_) {
        input->touchSteeringFromButtons = false;
        input->SetAxis(kTouchSteerAxis, steer);
    }
    wasSteering_ = hadReading_;
}

}  // namespace hv::controls
