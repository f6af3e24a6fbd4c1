#pragma once

#include <unordered_map>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/audio.h"

namespace hv {

// Sound through OpenAL Soft: one buffer per clip, one source per voice, the listener gain as the
// master volume. Open() returns nothing when no output device exists.
class OpenAlAudioDevice : public AudioDevice {
public:
    static std::unique_ptr<OpenAlAudioDevice> Open(const char* deviceName = nullptr);
    ~OpenAlAudioDevice() override;

    const char* BackendName() const override { return "openal"; }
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

private:
    struct Clip {
        ALuint buffer = 0;
        float length = 0.0f;
    };
    struct Voice {
        ALuint source = 0;
        AudioClipId clip = 0;
        float pitch = 1.0f;
        // Playing while the master pitch is 0: OpenAL cannot play at pitch 0, so the source is paused
        // and resumed when the pitch comes back. It still counts as playing.
        bool heldByMasterPitch = false;
    };

    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    Voice* Find(AudioVoiceId voice);
    const Voice* Find(AudioVoiceId voice) const;
    void ApplyPitch(Voice& voice);

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<AudioClipId, Clip> clips_;
    std::unordered_map<AudioVoiceId, Voice> voices_;
    float masterVolumeDb_ = 0.0f;
    float masterPitch_ = 1.0f;
    AudioClipId nextClip_ = 1;
    AudioVoiceId nextVoice_ = 1;
};

}  // namespace hv
