#pragma once

#include <array>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace hv {

enum class SirenSource { Stinger = 0, Wail = 1, Yelp = 2 };

// Clips a truck sounds with; 0 leaves that sound out.
struct VehicleSoundSet {
    AudioClipId engine = 0;
    AudioClipId skid = 0;
    AudioClipId horn = 0;
    std::array<AudioClipId, 3> sirens{};  // stinger, wail, yelp
};

// Engine note from the controller's rpm, skid from the tyre effects, a horn and up to three sirens.
// Without an audio device it keeps the same state (what would play, at what pitch) and stays silent.
class VehicleAudio : public Component {
public:
    void SetSounds(const VehicleSoundSet& sounds);
    const VehicleSoundSet& sounds() const { return sounds_; }
    // Engine pitch at idle and at the top of the rev range.
    void SetEnginePitchRange(float idle, float max);

    void SetHorn(bool on);
    bool hornOn() const { return horn_; }

    bool HasSiren(SirenSource source) const { return sounds_.sirens[Index(source)] != 0; }
    // Plays one siren, stopping any other; a siren the truck lacks is ignored.
    void PlaySiren(SirenSource source);
    void StopSirens();
    bool IsSirenPlaying(SirenSource source) const { return siren_ == Index(source); }

    float enginePitch() const { return enginePitch_; }
    float skidVolume() const { return skidVolume_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    static int Index(SirenSource s) { return static_cast<int>(s); }
    void EnsureVoices();
    void ReleaseVoices();
    void Apply(AudioVoiceId voice, AudioClipId clip, bool play, float volume, float pitch);

    VehicleSoundSet sounds_;
    float idlePitch_ = 0.7f, maxPitch_ = 1.8f;
    float enginePitch_ = 0.7f;
    float skidVolume_ = 0.0f;
    bool horn_ = false;
    int siren_ = -1;
    AudioDevice* device_ = nullptr;  // the device the voices belong to
    AudioVoiceId engineVoice_ = 0, skidVoice_ = 0, hornVoice_ = 0;
    std::array<AudioVoiceId, 3> sirenVoices_{};
};

}  // namespace hv
