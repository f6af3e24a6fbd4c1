#pragma once

#include <algorithm>
#include <cmath>

namespace hv::audio {

// The mixer's "MasterVolume" runs from -80 dB (silence) to +20 dB.
inline constexpr float kMutedDb = -80.0f;
inline constexpr float kMaxDb = 20.0f;

inline float ClampDb(float db) {
    return std::isnan(db) ? 0.0f : std::clamp(db, kMutedDb, kMaxDb);
}
// Linear gain for a level in decibels; -80 dB is treated as true silence rather than 1e-4.
inline float DbToGain(float db) {
    db = ClampDb(db);
    return db <= kMutedDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}
// Pitch factors are never negative (sound cannot run backwards) and NaN counts as stopped.
inline float ClampPitch(float pitch) {
    return std::isnan(pitch) ? 0.0f : std::clamp(pitch, 0.0f, 100.0f);
}
inline float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace hv::audio
