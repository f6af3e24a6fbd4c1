#include "engine/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/vehicle/tyre_effects.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv {

void VehicleAudio::SetSounds(const VehicleSoundSet& sounds) {
    sounds_ = sounds;
    if (siren_ >= 0 && sounds_.sirens[siren_] == 0) siren_ = -1;
}

void VehicleAudio::SetEnginePitchRange(float idle, float max) {
    idlePitch_ = std::isfinite(idle) ? std::clamp(idle, 0.1f, 4.0f) : 0.7f;
    maxPitch_ = std::isfinite(max) ? std::clamp(max, idlePitch_, 4.0f) : idlePitch_;
}

void VehicleAudio::SetHorn(bool on) {
    horn_ = on;
}

void VehicleAudio::PlaySiren(SirenSource source) {
    if (!HasSiren(source)) return;
    siren_ = Index(source);
}

void VehicleAudio::StopSirens() {
    siren_ = -1;
}

void VehicleAudio::EnsureVoices() {
    AudioDevice* device = AudioDevice::Instance();
    if (device != device_) {
        ReleaseVoices();
        device_ = device;
    }
    if (device_ == nullptr || engineVoice_ != 0) return;
    engineVoice_ = device_->CreateVoice();
    skidVoice_ = device_->CreateVoice();
    hornVoice_ = device_->CreateVoice();
    for (auto& v : sirenVoices_) v = device_->CreateVoice();
    for (AudioVoiceId v :
         {engineVoice_, skidVoice_, hornVoice_, sirenVoices_[0], sirenVoices_[1], sirenVoices_[2]})
        if (v != 0) device_->SetLoop(v, true);
}

void VehicleAudio::ReleaseVoices() {
    // The device may have been replaced; only hand voices back to the one that made them, if alive.
    if (device_ != nullptr && device_ == AudioDevice::Instance()) {
        for (AudioVoiceId v :
             {engineVoice_, skidVoice_, hornVoice_, sirenVoices_[0], sirenVoices_[1], sirenVoices_[2]})
            if (v != 0) device_->DestroyVoice(v);
    }
    engineVoice_ = skidVoice_ = hornVoice_ = 0;
    sirenVoices_ = {};
    device_ = nullptr;
}

void VehicleAudio::Apply(AudioVoiceId voice, AudioClipId clip, bool play, float volume, float pitch) {
    if (device_ == nullptr || voice == 0) return;
    play = play && clip != 0;
    if (!play) {
        if (device_->IsPlaying(voice)) device_->Stop(voice);
        return;
    }
    device_->SetVolume(voice, volume);
    device_->SetPitch(voice, pitch);
    device_->SetSpatial(voice, true, transform().position());
    if (!device_->IsPlaying(voice)) {
        device_->SetClip(voice, clip);
        device_->Play(voice);
    }
}

void VehicleAudio::OnEnable() {
    EnsureVoices();
}

void VehicleAudio::OnDisable() {
    if (device_ == nullptr || device_ != AudioDevice::Instance()) return;
    for (AudioVoiceId v :
         {engineVoice_, skidVoice_, hornVoice_, sirenVoices_[0], sirenVoices_[1], sirenVoices_[2]})
        if (v != 0 && device_->IsPlaying(v)) device_->Stop(v);
}

void VehicleAudio::OnDestroy() {
    ReleaseVoices();
}

void VehicleAudio::Update() {
    if (const auto* vc = gameObject().GetComponent<VehicleController>()) {
        const float span = std::max(vc->maxRpm() - vc->idleRpm(), 1.0f);
        const float t = std::clamp((vc->engineRpm() - vc->idleRpm()) / span, 0.0f, 1.0f);
        enginePitch_ = idlePitch_ + (maxPitch_ - idlePitch_) * t;
    }
    const auto* tyres = gameObject().GetComponent<TyreEffects>();
    skidVolume_ = tyres != nullptr ? tyres->skidIntensity() : 0.0f;

    EnsureVoices();
    Apply(engineVoice_, sounds_.engine, true, 1.0f, enginePitch_);
    Apply(skidVoice_, sounds_.skid, skidVolume_ > 0.0f, skidVolume_, 1.0f);
    Apply(hornVoice_, sounds_.horn, horn_, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i) Apply(sirenVoices_[i], sounds_.sirens[i], siren_ == i, 1.0f, 1.0f);
}

}  // namespace hv
