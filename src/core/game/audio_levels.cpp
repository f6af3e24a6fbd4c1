/*
 * Reads and stores the player's two volume levels and passes changes on to the mixer or the music.
 * Setters store first, then apply: the sound level is read back from the store and converted to
 * decibels, while the music level goes straight to the sound manager.
 */
#include "core/game/audio_levels.h"

#include <algorithm>
#include <cmath>

#include "core/game/game_manager.h"
#include "core/seams/sound_manager_seam.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

float StoredLevel(const char* key) {
    const PreferenceStore* prefs = PreferenceStore::Instance();
    if (prefs == nullptr || !prefs->HasKey(key)) return 1.0f;
    const float v = prefs->GetFloat(key, 1.0f);
    // NaN needs its own test, since it compares false with both bounds and would slip through a
    // clamp.
    if (std::isnan(v) || v < 0.0f || v > 1.0f) {
        const float held = std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
        log::Warn("Preference \"{}\" holds {}, outside 0..1; playing at {}", key, v, held);
        return held;
    }
    return v;
}

float Held(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Store(const char* key, float volume) {
    if (PreferenceStore* prefs = PreferenceStore::Instance()) {
        prefs->SetFloat(key, volume);
        prefs->Save();
    }
}

}  // namespace

float PlayerSoundVolume() {
    return StoredLevel(kSoundVolumeKey);
}

float PlayerMusicVolume() {
    return StoredLevel(kMusicVolumeKey);
}

float VolumeToDb(float volume) {
    volume = Held(volume);
    // log10(0) is minus infinity, so silence is handled first. Level 0.5 gives about -6 dB;
    // 0.00001 would give -100 and is raised to -80.
    if (volume <= 0.0f) return -80.0f;
    return std::max(-80.0f, 20.0f * std::log10(volume));
}

float PlayerMasterVolumeDb() {
    return VolumeToDb(PlayerSoundVolume());
}

void ApplyPlayerSoundVolume() {
    const GameManager* game = GameManager::Instance();
    // With no game manager the level counts as unmuted and is applied.
    if (game != nullptr && game->Flow().IsMuted()) return;  // the unmute puts the level back
    if (AudioDevice* mixer = AudioDevice::Instance()) mixer->SetMasterVolumeDb(PlayerMasterVolumeDb());
}

void SetPlayerSoundVolume(float volume) {
    Store(kSoundVolumeKey, Held(volume));
    ApplyPlayerSoundVolume();
}

void SetPlayerMusicVolume(float volume) {
    Store(kMusicVolumeKey, Held(volume));
    if (SoundManagerSeam* sound = SoundManagerSeam::Instance()) sound->SetMusicVolume(Held(volume));
}

}  // namespace hv::core
