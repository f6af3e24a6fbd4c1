/*
 * Keeps an emitter's settings on the component and mirrors them to a device voice made on demand.
 * Setters store the value first and then push it through EnsureVoice, so a voice created later, or
 * on a replacement device, starts with the same settings. Device compares the registered device
 * with the one that issued the voice, and a mismatch discards the voice id. The listener component
 * reports its pose late in the frame.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/mixer_math.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace hv {

AudioSource::~AudioSource() {
    Release();
}

AudioDevice* AudioSource::Device() {
    AudioDevice* current = AudioDevice::Instance();
    if (current != device_) {
        // The device changed (or went away): the old voice id means nothing to the new one.
        voice_ = 0;
        device_ = current;
    }
    return device_;
}

AudioVoiceId AudioSource::EnsureVoice() {
    AudioDevice* device = Device();
    if (device == nullptr) return 0;
    if (voice_ == 0) {
        voice_ = device->CreateVoice();
        // A new voice knows nothing of this source, so the stored settings are replayed here; a
        // device swap loses the play position but not the setup.
        device->SetClip(voice_, clip_);
        device->SetLoop(voice_, loop_);
        device->SetVolume(voice_, volume_);
        device->SetPitch(voice_, pitch_);
        device->SetSpatial(voice_, spatial_, transform().position());
    }
    return voice_;
}

void AudioSource::Release() {
    // The id is handed back only while its issuer is still the registered device; otherwise
    // device_ may dangle or the id may belong to another voice.
    if (voice_ != 0 && device_ != nullptr && AudioDevice::Instance() == device_)
        device_->DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetClip(AudioClipId clip) {
    clip_ = clip;
    // A pause belonged to the old clip; without this a later UnPause would start the new one.
    paused_ = false;
    if (AudioVoiceId v = EnsureVoice()) device_->SetClip(v, clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioVoiceId v = EnsureVoice()) device_->SetLoop(v, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = audio::ClampVolume(volume);
    if (AudioVoiceId v = EnsureVoice()) device_->SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = audio::ClampPitch(pitch);
    if (AudioVoiceId v = EnsureVoice()) device_->SetPitch(v, pitch_);
}

void AudioSource::SetSpatial(bool spatial) {
    spatial_ = spatial;
    if (AudioVoiceId v = EnsureVoice()) device_->SetSpatial(v, spatial, transform().position());
}

void AudioSource::Play() {
    paused_ = false;
    if (AudioVoiceId v = EnsureVoice()) {
        device_->Stop(v);  // from the beginning, even when paused
        device_->Play(v);
    }
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioVoiceId v = EnsureVoice()) device_->Stop(v);
}

void AudioSource::Pause() {
    // Ignoring a source that is not playing keeps UnPause from starting a sound that was not
    // running.
    if (!isPlaying()) return;
    paused_ = true;
    device_->Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioVoiceId v = EnsureVoice()) device_->Play(v);
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && device_ != nullptr && AudioDevice::Instance() == device_ &&
           device_->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    if (spatial_ && Device() != nullptr && voice_ != 0)
        device_->SetSpatial(voice_, true, transform().position());
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioListener::LateUpdate() {
    if (AudioDevice* device = AudioDevice::Instance())
        device->SetListener(transform().position(), transform().forward(), transform().up());
}

}  // namespace hv
