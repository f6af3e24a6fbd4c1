#pragma once

#include <unordered_map>

#include "engine/audio/audio.h"

namespace hv {

// Keeps every clip, voice, listener and mixer value an audio device would, and plays nothing. Play
// cursors advance in Update at the voice's pitch times the master pitch, so one-shot voices end when
// their clip would have; a master pitch of 0 holds them where they are.
class SilentAudioDevice : public AudioDevice {
public:
    struct Voice {
        AudioClipId clip = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool spatial = false;
        glm::vec3 position{0.0f};
        float cursor = 0.0f;  // seconds into the clip
    };
    struct Listener {
        glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    };

    ~SilentAudioDevice() override { AudioDevice::Unregister(this); }
    const char* BackendName() const override { return "silent"; }
    AudioClipId CreateClip(const std::int16_t* samples, std::size_t frameCount, int channels,
                           int sampleRate) override;
    AudioClipId LoadClip(const std::filesystem::path& wavOrOgg) override;
    float ClipLength(AudioClipId clip) const override;

    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetClip(AudioVoiceId voice, AudioClipId clip) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetLoop(AudioVoiceId voice, bool loop) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    void SetPitch(AudioVoiceId voice, float pitch) override;
    void SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position) override;

    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void SetMasterVolumeDb(float db) override;
    float MasterVolumeDb() const override { return masterVolumeDb_; }
    void SetMasterPitch(float pitch) override;
    float MasterPitch() const override { return masterPitch_; }

    void Update(float realDeltaSeconds) override;

    // For tests and the debug console.
    const Voice* FindVoice(AudioVoiceId voice) const;
    const Listener& listener() const { return listener_; }
    std::size_t VoiceCount() const { return voices_.size(); }
    std::size_t ClipCount() const { return clipLengths_.size(); }

private:
    Voice* Find(AudioVoiceId voice);

    std::unordered_map<AudioClipId, float> clipLengths_;
    std::unordered_map<AudioVoiceId, Voice> voices_;
    Listener listener_;
    float masterVolumeDb_ = 0.0f;
    float masterPitch_ = 1.0f;
    AudioClipId nextClip_ = 1;
    AudioVoiceId nextVoice_ = 1;
};

}  // namespace hv
