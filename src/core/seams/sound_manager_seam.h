#pragma once

#include <cstdint>

#include "engine/core/static_instance.h"

namespace hv::core {

// The game's interface and event sounds by id; the value is the entry in the sound table.
enum class SoundList : std::int32_t {
    Explosion1 = 0,
    Explosion2 = 1,
    MissileLaunch = 2,
    WaterSplash = 3,
    BulletFire = 4,
    SirenStinger = 5,
    SirenWail = 6,
    SirenYelp = 7,
    OutOfAmmoClick = 8,
    NotificationBeep = 9,
    MenuMusic = 10,
    NitroInitial = 11,
    WingOut = 12,
    WingIn = 13,
    NormalBeep = 14,
    RushBeep = 15,
    Explosion = 16,
};
inline constexpr int kSoundCount = 17;

// The sound table, as the rest of the game plays it.
class SoundManagerSeam : public WorldInstance<SoundManagerSeam> {
public:
    virtual ~SoundManagerSeam() = default;
    virtual void PlaySound(SoundList sound, float pitch, float volume, bool loop) = 0;
    virtual void StopSound(SoundList sound) = 0;
    virtual void PauseSound(SoundList sound) = 0;
    virtual void UnPauseSound(SoundList sound) = 0;
    virtual void PlaySoundDelayed(SoundList sound, float pitch, float volume, bool loop, float delay) = 0;
    virtual void FadeOutAudio(SoundList sound, bool stopWhenDone) = 0;
    virtual void FadeInAudio(SoundList sound, float pitch, float volume, bool loop) = 0;
    // The player's music level, 0..1: scales every volume the menu music is played or faded at.
    virtual void SetMusicVolume(float /*volume*/) {}
};

}  // namespace hv::core
