/*
 * Plays, fades and mutes sounds, chosen either by table entry or by a source passed in. Calls by
 * entry go through SourceOf and do nothing when it finds no source. Three arrays run parallel to
 * sourceList: the requested volume, the wanted fade direction and whether a delayed sound is still
 * wanted. Awake sizes them before use. Fades and delayed plays are coroutines that check this
 * shared state after waiting, which is how a later call cancels them.
 */
#include "hud/sound/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game/audio_levels.h"
#include "core/save/save_data_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hv::hud {

SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    registration_.Replace<SoundManager, core::SoundManagerSeam>(this);
    EnsureTableSize();
    std::fill(wantedFadeDirection.begin(), wantedFadeDirection.end(), Directions::None);
    std::fill(wantSoundPlayed.begin(), wantSoundPlayed.end(), false);
    musicVolume_ = core::PlayerMusicVolume();
    core::ApplyPlayerSoundVolume();
}

float SoundManager::Scaled(SoundList sound, float volume) {
    // Keeps the volume before music scaling, so SetMusicVolume can rescale without piling factors
    // up: 0.5 at music volume 0.4 plays at 0.2, and at music volume 1 it returns to 0.5.
    if (std::size_t(sound) < requestedVolume_.size()) requestedVolume_[std::size_t(sound)] = volume;
    return sound == SoundList::MenuMusic ? volume * musicVolume_ : volume;
}

void SoundManager::SetMusicVolume(float volume) {
    // A clamp alone would let NaN through, so NaN counts as full volume.
    musicVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    if (AudioSource* music = SourceOf(SoundList::MenuMusic))
        music->SetVolume(requestedVolume_[std::size_t(SoundList::MenuMusic)] * musicVolume_);
}

void SoundManager::OnDestroy() {
    registration_.Release();
}

void SoundManager::EnsureTableSize() {
    if (sourceList.size() < std::size_t(core::kSoundCount)) sourceList.resize(core::kSoundCount, nullptr);
    // Only missing entries are added, so volumes already requested survive; a new one starts from
    // its source's current volume, or 1 without a source.
    while (requestedVolume_.size() < sourceList.size()) {
        const AudioSource* source = sourceList[requestedVolume_.size()];
        requestedVolume_.push_back(source != nullptr ? source->volume() : 1.0f);
    }
    wantSoundPlayed.resize(sourceList.size(), false);
    wantedFadeDirection.resize(sourceList.size(), Directions::None);
}

void SoundManager::Update() {
    // The master pitch follows the game's time scale, so slow motion also slows the sound.
    if (AudioDevice* mixer = Mixer()) mixer->SetMasterPitch(time().timeScale);
}

AudioDevice* SoundManager::Mixer() const {
    return mainAudioMixer != nullptr ? mainAudioMixer : AudioDevice::Instance();
}

AudioSource* SoundManager::SourceOf(SoundList sound) const {
    const auto index = static_cast<std::size_t>(sound);
    // The second check covers a sourceList that has outgrown the other arrays, since callers index
    // those with the same number.
    if (index >= sourceList.size() || index >= wantedFadeDirection.size()) return nullptr;
    return sourceList[index];
}

void SoundManager::PlaySound(SoundList sound, float pitch, float volume, bool loop) {
    AudioSource* source = SourceOf(sound);
    if (source == nullptr) return;
    // Setting the direction to None makes a running fade give up at its next check, so it cannot
    // overwrite the volume set here.
    wantedFadeDirection[std::size_t(sound)] = Directions::None;
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->SetVolume(Scaled(sound, volume));
    source->Play();
}

void SoundManager::StopSound(SoundList sound) {
    AudioSource* source = SourceOf(sound);
    if (source == nullptr) return;
    wantedFadeDirection[std::size_t(sound)] = Directions::None;
    source->Stop();
    // Also cancels a delayed play still waiting for this sound.
    wantSoundPlayed[std::size_t(sound)] = false;
}

void SoundManager::PauseSound(SoundList sound) {
    if (AudioSource* source = SourceOf(sound)) source->Pause();
}

void SoundManager::UnPauseSound(SoundList sound) {
    if (AudioSource* source = SourceOf(sound)) source->UnPause();
}

void SoundManager::AdjustSound(SoundList sound, float pitch, float volume) {
    if (AudioSource* source = SourceOf(sound)) AdjustSound(sound, pitch, volume, source->loop());
}

void SoundManager::AdjustSound(SoundList sound, float pitch, float volume, bool loop) {
    AudioSource* source = SourceOf(sound);
    if (source == nullptr) return;
    // The fade direction is left alone here, because FadeRoutine calls this for each step and
    // would otherwise end itself.
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->SetVolume(Scaled(sound, volume));
}

void SoundManager::PlaySoundDelayed(SoundList sound, float pitch, float volume, bool loop, float delay) {
    if (SourceOf(sound) == nullptr) return;
    wantSoundPlayed[std::size_t(sound)] = true;
    StartRoutine(PlayDelayedRoutine(sound, pitch, volume, loop, delay));
}

Routine SoundManager::PlayDelayedRoutine(SoundList sound, float pitch, float volume, bool loop, float delay) {
    co_await WaitForSeconds{delay};
    if (wantSoundPlayed[std::size_t(sound)]) PlaySound(sound, pitch, volume, loop);
}

void SoundManager::FadeOutAudio(SoundList sound, bool stopWhenDone) {
    AudioSource* source = SourceOf(sound);
    if (source == nullptr || !source->isPlaying()) return;
    StartRoutine(FadeRoutine(sound, Directions::Out, stopWhenDone));
}

void SoundManager::FadeInAudio(SoundList sound, float pitch, float /*volume*/, bool loop) {
    AudioSource* source = SourceOf(sound);
    if (source == nullptr) return;
    // Starting at 0 also stores 0 as the requested volume, which is where the fade begins; a sound
    // already playing rises from its last requested volume. The play must come first, as it resets
    // the fade direction.
    if (!source->isPlaying()) PlaySound(sound, pitch, 0.0f, loop);
    StartRoutine(FadeRoutine(sound, Directions::In, false));
}

Directions SoundManager::GetWantedFadeDirection(SoundList sound) const {
    return SourceOf(sound) != nullptr ? wantedFadeDirection[std::size_t(sound)] : Directions::None;
}

Routine SoundManager::FadeRoutine(SoundList sound, Directions direction, bool stopWhenDone) {
    const std::size_t index = std::size_t(sound);
    wantedFadeDirection[index] = direction;
    const bool fadingOut = direction == Directions::Out;
    float v = requestedVolume_[index];
    while (fadingOut ? v > 0.0f : v < 1.0f) {
        // A later fade the other way (or a play/stop) owns the sound now.
        if (wantedFadeDirection[index] != direction) co_return;
        // Unscaled time keeps a fade at its normal speed while the game is slowed.
        const float step = kFadeRatePerSecond * time().unscaledDeltaTime;
        v = std::clamp(fadingOut ? v - step : v + step, 0.0f, 1.0f);
        AdjustSound(sound, 1.0f, v);
        co_await NextFrame{};
    }
    // Checked again because another call may have taken over during the last wait; without this,
    // the stop below could cut off a sound just restarted.
    if (wantedFadeDirection[index] != direction) co_return;
    if (fadingOut && stopWhenDone) StopSound(sound);
    wantedFadeDirection[index] = Directions::None;
}

void SoundManager::PlaySound(AudioSource& source, float pitch, float volume, bool loop) {
    source.SetEnabled(true);
    source.SetLoop(loop);
    source.SetPitch(pitch);
    source.SetVolume(volume);
    source.Play();
}

void SoundManager::StopSound(AudioSource& source, float /*pitch*/, float /*volume*/, bool /*loop*/) {
    source.Stop();
    source.SetEnabled(false);
}

void SoundManager::PlaySoundDelayed(AudioSource& source, float pitch, float volume, bool loop, float delay) {
    // Enabled before the wait, since the routine plays only a source that is still enabled
    // afterwards; StopSound on the source disables it and so cancels the play.
    source.SetEnabled(true);
    StartRoutine(PlayDelayedRoutine(&source, pitch, volume, loop, delay));
}

Routine SoundManager::PlayDelayedRoutine(AudioSource* source, float pitch, float volume, bool loop,
                                         float delay) {
    co_await WaitForSeconds{delay};
    // The source may have been destroyed with its object while we waited: only a live one is touched.
    for (const auto& object : world().objects())
        for (const auto& component : object->components())
            if (component.get() == source) {
                // The search compared addresses only, so this is the first use of the pointer
                // after the wait.
                if (!source->isDestroyed() && source->enabled()) PlaySound(*source, pitch, volume, loop);
                co_return;
            }
}

void SoundManager::UpdateSettings() {
    const core::SaveDataManager* save = core::SaveDataManager::Instance();
    const bool soundOn = save == nullptr || save->playerSettings.isSoundEnabled;
    if (AudioDevice* mixer = Mixer())
        mixer->SetMasterVolumeDb(soundOn ? core::PlayerMasterVolumeDb() : kMutedDb);
}

void SoundManager::TempMuteSound() {
    // Only the device's master volume changes; sources keep playing and their requested volumes
    // stay, so unmuting needs no restart.
    if (AudioDevice* mixer = Mixer()) mixer->SetMasterVolumeDb(kMutedDb);
}

void SoundManager::TempUnmuteSound() {
    if (AudioDevice* mixer = Mixer()) mixer->SetMasterVolumeDb(core::PlayerMasterVolumeDb());
}

}  // namespace hv::hud
