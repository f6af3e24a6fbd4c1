#pragma once

namespace hv::core {

// The player's sound and music levels (0..1), kept in the preference store. The sound level is the
// mixer's "MasterVolume" whenever the game is not muted; the music level scales the menu music.
inline constexpr const char* kSoundVolumeKey = "Options_SoundVolume";
inline constexpr const char* kMusicVolumeKey = "Options_MusicVolume";

// Stored levels outside 0..1 (or not numbers) are logged and held to the range; none stored reads 1.
float PlayerSoundVolume();
float PlayerMusicVolume();
// Saves the level (held to 0..1) and puts it on the mixer or the music at once.
void SetPlayerSoundVolume(float volume);
void SetPlayerMusicVolume(float volume);

// 0 is silence (-80 dB); otherwise 20 log10(level).
float VolumeToDb(float volume);
// The mixer level the game plays at when it is not muted.
float PlayerMasterVolumeDb();
// Puts the player's level on the mixer unless the game is muted (a pause mutes it).
void ApplyPlayerSoundVolume();

}  // namespace hv::core
