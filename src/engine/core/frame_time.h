#pragma once

#include <cstdint>

namespace hv {

// Clock values the frame loop publishes to components. Seconds throughout.
struct FrameTime {
    float deltaTime = 0.0f;          // scaled; 0 while paused
    float unscaledDeltaTime = 0.0f;  // real frame length, clamped to maximumDeltaTime
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 80.0f;   // physics step length
    float maximumDeltaTime = 1.0f / 3.0f;  // a stalled frame never counts for more than this
    double time = 0.0;                     // scaled time since start
    double unscaledTime = 0.0;             // real time since start
    double fixedTime = 0.0;                // scaled time of the last physics step
    std::uint64_t frameCount = 0;          // frames started so far; the first frame is 1
    bool inFixedStep = false;              // true while FixedUpdate runs: deltaTime is the step then
};

}  // namespace hv
