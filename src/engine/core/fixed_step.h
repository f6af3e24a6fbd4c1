#pragma once

namespace hv {

// Turns scaled frame time into a whole number of physics steps. When the game falls behind, at most
// maxStepsPerFrame steps run and the rest of the backlog is dropped, so one slow frame cannot snowball
// into ever longer frames.
class FixedStepAccumulator {
public:
    explicit FixedStepAccumulator(double step = 1.0 / 80.0, int maxStepsPerFrame = 8)
        : step_(step), maxSteps_(maxStepsPerFrame) {}

    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    void SetMaxStepsPerFrame(int maxSteps) { maxSteps_ = maxSteps; }
    int MaxStepsPerFrame() const { return maxSteps_; }

    // Adds scaled time and returns how many steps to run now.
    int Advance(double scaledDelta) {
        if (scaledDelta > 0.0) accumulated_ += scaledDelta;
        // A tiny tolerance so 1/60 s frames on a 1/60 s step do not drift into skipped steps.
        const double epsilon = step_ * 1e-6;
        int steps = static_cast<int>((accumulated_ + epsilon) / step_);
        if (steps > maxSteps_) {
            steps = maxSteps_;
            droppedTime_ += accumulated_ - steps * step_;
            accumulated_ = steps * step_;
        }
        accumulated_ -= steps * step_;
        if (accumulated_ < 0.0) accumulated_ = 0.0;
        return steps;
    }

    // How far the render time is between the last step and the next one, 0..1; used to interpolate.
    double Alpha() const { return step_ > 0.0 ? accumulated_ / step_ : 0.0; }
    double Remainder() const { return accumulated_; }
    double DroppedTime() const { return droppedTime_; }
    void Reset() { accumulated_ = 0.0; }

private:
    double step_;
    int maxSteps_;
    double accumulated_ = 0.0;
    double droppedTime_ = 0.0;
};

}  // namespace hv
