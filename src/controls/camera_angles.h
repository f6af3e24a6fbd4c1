#pragma once

namespace hv::controls {

inline constexpr int kCameraAngleCount = 5;

// Per angle: the name shown when the player picks it, near clip, and whether the field of view is halved.
struct CameraAngleInfo {
    const char* name;
    float nearClip;
    bool halfFov;
};

inline constexpr CameraAngleInfo kCameraAngles[kCameraAngleCount] = {
    {"Full View Camera", 0.22f, false},       {"1st Person Camera", 0.18f, true},
    {"Side View Camera", 0.28f, false},       {"Near View Camera", 0.28f, false},
    {"Cinematic Chase Camera", 0.28f, false},
};

// An angle outside 0..4 becomes 0.
inline int ValidCameraAngle(int angle) {
    return angle >= 0 && angle < kCameraAngleCount ? angle : 0;
}

}  // namespace hv::controls
