#pragma once

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace hv {

// One sound emitter on a scene object. Settings are kept on the component, so they can be set before
// an audio device exists and survive a device swap; the device voice is made on first use. Spatial
// sources follow their object's position every frame. Disabling the component stops its sound.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    void SetClip(AudioClipId clip);
    AudioClipId clip() const { return clip_; }
    void SetLoop(bool loop);
    bool loop() const { return loop_; }
    void SetVolume(float volume);  // 0..1
    float volume() const { return volume_; }
    void SetPitch(float pitch);  // 1 = as recorded
    float pitch() const { return pitch_; }
    // Spatial sources fade with distance from the listener; flat ones (interface sounds) do not.
    void SetSpatial(bool spatial);
    bool spatial() const { return spatial_; }
    bool playOnEnable = false;

    // Starts from the beginning; after Pause, UnPause resumes where the sound stood.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    AudioDevice* Device();
    AudioVoiceId EnsureVoice();
    void Release();

    AudioDevice* device_ = nullptr;  // the device the voice belongs to
    AudioVoiceId voice_ = 0;
    AudioClipId clip_ = 0;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool spatial_ = false;
    bool paused_ = false;
};

// Where the ears are: put one on the active camera. The newest enabled listener wins.
class AudioListener : public Component {
public:
    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }
};

}  // namespace hv
