#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv::controls {

// Steering by tilting the device (or a controller with a motion sensor): the accelerometer's reading,
// smoothed, turned by the calibration taken at map entry, resume and method choice, steers by its
// sideways part.
//
// Readings that are not finite numbers or beyond kMaxReading g are not readings: they leave the
// smoothed value as it was and the steering at 0, as does a sensor that is gone. The first good reading
// after none (a controller plugged in, a sensor back) takes the calibration again, so the attitude the
// player holds then is straight ahead.
class TiltSteering : public Component {
public:
    float lerpSpeed = 20.0f;  // per second
    glm::vec3 rawSmoothedAngle{0.0f};
    glm::mat4 calibrationMatrix{0.0f};  // all zero until calibrated: steering 0
    static constexpr float kMaxReading = 4.0f;

    // The calibrated attitude: smoothed over unscaled frame time, or at once.
    glm::vec3 GetAngle(bool doInstant);
    // The attitude held now becomes the neutral one.
    void SetCalibrationAngle();
    bool isCalibrated() const { return calibrated_; }
    // The last reading was usable (tilt steers); without one the tilt controls show turn buttons.
    bool hasReading() const { return hadReading_; }

    void Update() override;
    // The steering tilt writes this frame, -1..1 (0 without a usable reading); also for tests.
    float SteeringFrom(std::optional<glm::vec3> reading, float unscaledDeltaTime);

    // A reading tilt can steer by: finite, not beyond kMaxReading g, not zero.
    static bool Usable(const std::optional<glm::vec3>& reading);

private:
    void Calibrate();
    glm::vec3 Smooth(glm::vec3 reading, float t);
    std::optional<glm::vec3> reading_;
    float unscaledDelta_ = 0.0f;
    bool calibrated_ = false;
    bool calibrationWanted_ = false;
    bool hadReading_ = false;
    bool wasSteering_ = false;
};

}  // namespace hv::controls
