#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/issued_cache.h"
#include "engine/core/static_instance.h"

namespace hv {

using AudioClipId = std::uint32_t;   // 0 = no clip
using AudioVoiceId = std::uint32_t;  // 0 = no voice

// The sound device: clips, voices (playing sources), the listener and the master mix. The OpenAL
// backend plays for real; the silent backend keeps the same state without a device (CI, servers).
class AudioDevice : public StaticInstance<AudioDevice> {
public:
    virtual ~AudioDevice() = default;
    virtual const char* BackendName() const = 0;
    // Mono or stereo 16-bit PCM. Returns 0 when the data is unusable.
    virtual AudioClipId CreateClip(const std::int16_t* samples, std::size_t frameCount, int channels,
                                   int sampleRate) = 0;
    virtual AudioClipId LoadClip(const std::filesystem::path& wavOrOgg) = 0;
    virtual float ClipLength(AudioClipId clip) const = 0;

    virtual AudioVoiceId CreateVoice() = 0;
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    virtual void SetClip(AudioVoiceId voice, AudioClipId clip) = 0;
    virtual void Play(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;
    virtual void SetVolume(AudioVoiceId voice, float volume) = 0;  // 0..1
    virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;    // 1 = as recorded
    // Spatial voices fade with distance from the listener; others play flat.
    virtual void SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position) = 0;

    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // Mixer parameters in decibels and as a factor: "MasterVolume" (-80 mutes) and "MasterPitch".
    virtual void SetMasterVolumeDb(float db) = 0;
    virtual float MasterVolumeDb() const = 0;
    virtual void SetMasterPitch(float pitch) = 0;
    virtual float MasterPitch() const = 0;

    // Once per frame with the real frame length: lets the device finish voices that ran out (the silent
    // backend advances its play cursors here).
    virtual void Update(float /*realDeltaSeconds*/) {}

    // Sound sets made once from this device's clips (the truck's tones), dropped with it.
    IssuedCache& issued() { return issued_; }

private:
    IssuedCache issued_;
};

}  // namespace hv
