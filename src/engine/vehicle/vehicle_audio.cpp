/*
 * Works out what a vehicle should sound like and drives a fixed set of voices to match. Setters
 * such as SetHorn and PlaySiren only store state; Update combines it with the controller and tyre
 * values and passes each looping sound to Apply. Single sounds such as knocks go through Trigger
 * when they happen. EnsureVoices comes before either, because voices belong to one device and must
 * be made again when that device changes.
 */
#include "engine/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/contact.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/vehicle/tyre_effects.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv {

void VehicleAudio::SetSounds(const VehicleSoundSet& sounds) {
    sounds_ = sounds;
    // A siren that has no clip in the new set is switched off, so siren_ never points at an empty
    // slot.
    if (siren_ >= 0 && sounds_.sirens[siren_] == 0) siren_ = -1;
}

void VehicleAudio::SetEnginePitchRange(float idle, float max) {
    idlePitch_ = std::isfinite(idle) ? std::clamp(idle, 0.1f, 4.0f) : 0.7f;
    // The top pitch is held at or above idle, so the note cannot fall as revs rise. Values that
    // are not finite get a fallback before they reach the mix.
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

// Can be called every frame: a nonzero engine voice marks the set as made, and a changed device
// drops the old voices first.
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
    beeperVoice_ = device_->CreateVoice();
    airBrakeVoice_ = device_->CreateVoice();
    impactVoice_ = device_->CreateVoice();
    effectVoice_ = device_->CreateVoice();
    // These voices are held on and off by Apply; the three below play once through Trigger.
    for (AudioVoiceId v : {engineVoice_, skidVoice_, hornVoice_, sirenVoices_[0], sirenVoices_[1],
                           sirenVoices_[2], beeperVoice_})
        if (v != 0) device_->SetLoop(v, true);
    for (AudioVoiceId v : {airBrakeVoice_, impactVoice_, effectVoice_})
        if (v != 0) device_->SetLoop(v, false);
}

void VehicleAudio::ReleaseVoices() {
    // The device may have been replaced; only hand voices back to the one that made them, if alive.
    if (device_ != nullptr && device_ == AudioDevice::Instance()) {
        for (AudioVoiceId v : Voices())
            if (v != 0) device_->DestroyVoice(v);
    }
    // Cleared even when the device is gone, so that EnsureVoices starts afresh.
    engineVoice_ = skidVoice_ = hornVoice_ = 0;
    beeperVoice_ = airBrakeVoice_ = impactVoice_ = effectVoice_ = 0;
    sirenVoices_ = {};
    device_ = nullptr;
}

// Called every frame for each looping sound. Volume, pitch and position follow the vehicle while
// it plays, but clip and Play are set only on a silent voice, since doing so each frame would keep
// restarting the loop.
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

void VehicleAudio::Trigger(AudioVoiceId voice, AudioClipId clip, float volume, float pitch) {
    if (device_ == nullptr || voice == 0 || clip == 0) return;
    device_->SetClip(voice, clip);  // restarts a one-shot that is still ringing
    device_->SetVolume(voice, volume);
    device_->SetPitch(voice, pitch);
    device_->SetSpatial(voice, true, transform().position());
    device_->Play(voice);
}

std::pair<AudioClipId, float> VehicleAudio::ImpactSoundFor(float impulse) const {
    const ImpactSoundSettings& k = impactSettings;
    if (!std::isfinite(impulse) || impulse < k.minImpulse) return {0, 0.0f};
    const float span = std::max(k.fullImpulse - k.minImpulse, 1.0f);
    // With the default settings an impulse of 21250 gives (21250 - 2500) / 37500 = 0.5. The floor
    // of 0.2 keeps knocks just above the minimum audible.
    const float volume = std::clamp((impulse - k.minImpulse) / span, 0.2f, 1.0f);
    const bool heavy = impulse >= k.heavyImpulse;
    AudioClipId clip = heavy ? sounds_.impactHeavy : sounds_.impactLight;
    if (clip == 0) clip = heavy ? sounds_.impactLight : sounds_.impactHeavy;  // one clip serves both
    return {clip, clip != 0 ? volume : 0.0f};
}

void VehicleAudio::OnCollisionEnter(const Collision& collision) {
    const auto [clip, volume] = ImpactSoundFor(glm::length(collision.impulse));
    if (clip == 0) return;
    // Counted before any voice is needed, so the numbers hold without an audio device too.
    ++impacts_;
    lastImpactVolume_ = volume;
    EnsureVoices();
    Trigger(impactVoice_, clip, volume, 1.0f);
}

void VehicleAudio::PlayRepair() {
    if (sounds_.repair == 0) return;
    ++repairs_;
    EnsureVoices();
    Trigger(effectVoice_, sounds_.repair, 1.0f, 1.0f);
}

void VehicleAudio::UpdateAirBrake(float speed) {
    // The brakes' air is let out once each time the truck comes to rest after a real drive.
    const float v = std::abs(speed);
    // The gap between the two speeds prevents repeats: going 5, 0.2, 1, 0.2 hisses once, because 1
    // does not arm it again.
    if (v > 3.0f) movedSinceRest_ = true;
    if (movedSinceRest_ && v < 0.3f) {
        movedSinceRest_ = false;
        ++hisses_;
        Trigger(airBrakeVoice_, sounds_.airBrake, 0.8f, 1.0f);
    }
}

void VehicleAudio::OnEnable() {
    EnsureVoices();
}

// Voices are stopped but kept, so the next Update after enabling can start the loops again. Voices
// of a replaced device are not touched.
void VehicleAudio::OnDisable() {
    if (device_ == nullptr || device_ != AudioDevice::Instance()) return;
    for (AudioVoiceId v : Voices())
        if (v != 0 && device_->IsPlaying(v)) device_->Stop(v);
}

void VehicleAudio::OnDestroy() {
    ReleaseVoices();
}

void VehicleAudio::Update() {
    const auto* vc = gameObject().GetComponent<VehicleController>();
    float revs = 0.0f;
    if (vc != nullptr) {
        // The lower bound of 1 avoids dividing by zero when idle and maximum rpm are equal. With
        // 800 and 2800, 1800 rpm gives revs of 0.5 and, at the default range, a pitch of 0.7 + 1.1
        // * 0.5 = 1.25.
        const float span = std::max(vc->maxRpm() - vc->idleRpm(), 1.0f);
        revs = std::clamp((vc->engineRpm() - vc->idleRpm()) / span, 0.0f, 1.0f);
        enginePitch_ = idlePitch_ + (maxPitch_ - idlePitch_) * revs;
        // The engine works loud under a pedal and quietens off it; eased so a gear change is no click.
        const VehicleInput& in = vc->input();
        // While reversing, the brake input counts as a working pedal as well.
        const float pedal =
            std::clamp(std::max(std::abs(in.throttle), vc->isReversing() ? in.brake : 0.0f), 0.0f, 1.0f);
        // Capping the step at 0.1 s means a long frame closes at most 0.6 of the gap to the pedal.
        const float dt = std::clamp(time().deltaTime, 0.0f, 0.1f);
        load_ += (pedal - load_) * std::min(1.0f, 6.0f * dt);
    }
    // The weights add up to 1: 0.35 at idle with no pedal, full volume at top revs under full
    // load.
    engineVolume_ = std::clamp(0.35f + 0.4f * load_ + 0.25f * revs, 0.0f, 1.0f);
    const auto* tyres = gameObject().GetComponent<TyreEffects>();
    skidVolume_ = tyres != nullptr ? tyres->skidIntensity() : 0.0f;
    beeping_ = vc != nullptr && vc->isReversing();

    EnsureVoices();
    if (vc != nullptr) UpdateAirBrake(vc->speed());
    Apply(engineVoice_, sounds_.engine, true, engineVolume_, enginePitch_);
    Apply(beeperVoice_, sounds_.reverseBeeper, beeping_, 0.7f, 1.0f);
    Apply(skidVoice_, sounds_.skid, skidVolume_ > 0.0f, skidVolume_, 1.0f);
    Apply(hornVoice_, sounds_.horn, horn_, 1.0f, 1.0f);
    // Every siren voice is visited, so choosing one also stops the others.
    for (int i = 0; i < 3; ++i) Apply(sirenVoices_[i], sounds_.sirens[i], siren_ == i, 1.0f, 1.0f);
}

}  // namespace hv
