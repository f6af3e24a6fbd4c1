#pragma once

#include <array>
#include <utility>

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
    AudioClipId reverseBeeper = 0;        // looped while backing up
    AudioClipId airBrake = 0;             // hiss when the truck comes to rest on its brakes
    AudioClipId impactLight = 0, impactHeavy = 0;
    AudioClipId repair = 0;  // the truck is put right
};

// How hard knocks sound: below `minImpulse` (N*s) nothing, up to `heavyImpulse` the light clip, above it
// the heavy one; the volume rises to 1 at `fullImpulse`.
struct ImpactSoundSettings {
    float minImpulse = 2500.0f;
    float heavyImpulse = 15000.0f;
    float fullImpulse = 40000.0f;
};

// Engine note from the controller's rpm (pitch) and load (volume), skid from the tyre effects, a reversing
// beeper while backing up, an air-brake hiss when the truck stops, knocks by their impulse, a horn and up to
// three sirens. Without an audio device it keeps the same state (what would play, at what pitch) and stays
// silent.
class VehicleAudio : public Component {
public:
    void SetSounds(const VehicleSoundSet& sounds);
    const VehicleSoundSet& sounds() const { return sounds_; }
    // Engine pitch at idle and at the top of the rev range.
    void SetEnginePitchRange(float idle, float max);

    // Plays the repair clip once from the truck.
    void PlayRepair();
    int repairsPlayed() const { return repairs_; }

    void SetHorn(bool on);
    bool hornOn() const { return horn_; }

    bool HasSiren(SirenSource source) const { return sounds_.sirens[Index(source)] != 0; }
    // Plays one siren, stopping any other; a siren the truck lacks is ignored.
    void PlaySiren(SirenSource source);
    void StopSirens();
    bool IsSirenPlaying(SirenSource source) const { return siren_ == Index(source); }

    float enginePitch() const { return enginePitch_; }
    float engineVolume() const { return engineVolume_; }
    float skidVolume() const { return skidVolume_; }
    bool reverseBeeping() const { return beeping_; }
    int airBrakeHisses() const { return hisses_; }

    ImpactSoundSettings impactSettings;
    // The clip and volume a knock of this impulse plays; clip 0 for none.
    std::pair<AudioClipId, float> ImpactSoundFor(float impulse) const;
    int impactsPlayed() const { return impacts_; }
    float lastImpactVolume() const { return lastImpactVolume_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    static int Index(SirenSource s) { return static_cast<int>(s); }
    void EnsureVoices();
    std::array<AudioVoiceId, 10> Voices() const {
        return {engineVoice_,    skidVoice_,   hornVoice_,     sirenVoices_[0], sirenVoices_[1],
                sirenVoices_[2], beeperVoice_, airBrakeVoice_, impactVoice_,    effectVoice_};
    }
    void ReleaseVoices();
    void Apply(AudioVoiceId voice, AudioClipId clip, bool play, float volume, float pitch);
    void Trigger(AudioVoiceId voice, AudioClipId clip, float volume, float pitch);
    void UpdateAirBrake(float speed);

    VehicleSoundSet sounds_;
    float idlePitch_ = 0.7f, maxPitch_ = 1.8f;
    float enginePitch_ = 0.7f;
    float engineVolume_ = 0.5f;
    float load_ = 0.0f;  // smoothed pedal, 0..1
    float skidVolume_ = 0.0f;
    bool beeping_ = false;
    bool movedSinceRest_ = false;
    int hisses_ = 0;
    int impacts_ = 0;
    int repairs_ = 0;
    float lastImpactVolume_ = 0.0f;
    bool horn_ = false;
    int siren_ = -1;
    AudioDevice* device_ = nullptr;  // the device the voices belong to
    AudioVoiceId engineVoice_ = 0, skidVoice_ = 0, hornVoice_ = 0;
    AudioVoiceId beeperVoice_ = 0, airBrakeVoice_ = 0, impactVoice_ = 0, effectVoice_ = 0;
    std::array<AudioVoiceId, 3> sirenVoices_{};
};

}  // namespace hv
