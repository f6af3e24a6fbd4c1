#pragma once

#include <vector>

#include "core/game/game_context.h"
#include "core/seams/sound_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/static_instance.h"

namespace hv {
class AudioDevice;
class AudioSource;
}  // namespace hv

namespace hv::hud {

using core::SoundList;

// The fade a sound is in.
enum class Directions { In = 0, Out = 1, None = 2 };

// Plays the interface and event sounds from a fixed table with one source per SoundList id, and ties
// the mixer to the game: "MasterPitch" follows the time scale every frame, so a paused clock holds
// every sound. Fades run on real time at 0.3 volume per second (a full fade takes about 3.3 s), so a
// fade started during a pause still finishes. The newest instance takes the static slot.
class SoundManager : public Component, public core::SoundManagerSeam, public WorldInstance<SoundManager> {
public:
    using WorldInstance<SoundManager>::Instance;
    using WorldInstance<SoundManager>::HasInstance;

    static constexpr float kFadeRatePerSecond = 0.3f;
    static constexpr float kMutedDb = -80.0f;

    // Scene set-up. Without a mixer the current audio device is used.
    AudioDevice* mainAudioMixer = nullptr;
    // One entry per SoundList value, in order; an entry may be empty.
    std::vector<AudioSource*> sourceList;
    // Per sound: a delayed play is still wanted / the fade under way.
    std::vector<bool> wantSoundPlayed;
    std::vector<Directions> wantedFadeDirection;

    ~SoundManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- By sound id; every call on an empty entry does nothing. ---
    void PlaySound(SoundList sound, float pitch, float volume, bool loop) override;
    void StopSound(SoundList sound) override;
    void PauseSound(SoundList sound) override;
    void UnPauseSound(SoundList sound) override;
    // Keeps the source's loop setting.
    void AdjustSound(SoundList sound, float pitch, float volume);
    void AdjustSound(SoundList sound, float pitch, float volume, bool loop);
    // Waits `delay` seconds of game time; a StopSound meanwhile cancels it.
    void PlaySoundDelayed(SoundList sound, float pitch, float volume, bool loop, float delay) override;
    void FadeOutAudio(SoundList sound, bool stopWhenDone) override;
    // The volume argument is not used: a fade in always ends at full volume.
    void FadeInAudio(SoundList sound, float pitch, float volume, bool loop) override;
    Directions GetWantedFadeDirection(SoundList sound) const;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const { return musicVolume_; }

    // --- Sources outside the table. The component's enabled flag is the "still wanted" mark. ---
    void PlaySound(AudioSource& source, float pitch, float volume, bool loop);
    void StopSound(AudioSource& source, float pitch, float volume, bool loop);
    void PlaySoundDelayed(AudioSource& source, float pitch, float volume, bool loop, float delay);

    // --- Mixer, for interface controls. ---
    // "MasterVolume" 0 dB with the sound setting on, -80 dB with it off.
    void UpdateSettings();
    void TempMuteSound();
    void TempUnmuteSound();

private:
    core::ManagerRegistration registration_;
    AudioSource* SourceOf(SoundList sound) const;
    AudioDevice* Mixer() const;
    Routine PlayDelayedRoutine(SoundList sound, float pitch, float volume, bool loop, float delay);
    Routine PlayDelayedRoutine(AudioSource* source, float pitch, float volume, bool loop, float delay);
    Routine FadeRoutine(SoundList sound, Directions direction, bool stopWhenDone);
    void EnsureTableSize();
    // The volume a source gets for what was asked of it: music carries the player's music level.
    float Scaled(SoundList sound, float volume);

    float musicVolume_ = 1.0f;
    // Per sound the volume last asked for, before the music level; fades step from it.
    std::vector<float> requestedVolume_;
};

}  // namespace hv::hud
