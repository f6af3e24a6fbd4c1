/*
 * Stands in for the game's sound manager so a test can ask what was played without any audio. Each
 * call on a sound goes into the call log as a verb and the sound's number, and immediate plays are
 * also kept in a list that the counting helpers search. Music volume is stored without a log line.
 */
#pragma once
// The sound table: which sounds the game played, in order.

#include <algorithm>
#include <string>
#include <vector>

#include "core/seams/sound_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeSoundManager : public core::SoundManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void PlaySound(core::SoundList sound, float, float, bool) override {
        played.push_back(sound);
        Note("play " + Id(sound));
    }
    void StopSound(core::SoundList sound) override { Note("stop " + Id(sound)); }
    void PauseSound(core::SoundList sound) override { Note("pause " + Id(sound)); }
    void UnPauseSound(core::SoundList sound) override { Note("unpause " + Id(sound)); }
    // Logged but not added to `played`, so Played() and Beeps() don't count delayed sounds.
    void PlaySoundDelayed(core::SoundList sound, float, float, bool, float) override {
        Note("play later " + Id(sound));
    }
    void FadeOutAudio(core::SoundList sound, bool) override { Note("fade out " + Id(sound)); }
    void FadeInAudio(core::SoundList sound, float, float, bool) override { Note("fade in " + Id(sound)); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }

    int Played(core::SoundList sound) const {
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    int Beeps() const { return Played(core::SoundList::NotificationBeep); }

    std::vector<core::SoundList> played;
    float musicVolume = 1.0f;

private:
    // The enum's numeric value: a sound whose value is 7 logs as "play 7".
    static std::string Id(core::SoundList sound) { return std::to_string(static_cast<int>(sound)); }
};

}  // namespace hv::test
