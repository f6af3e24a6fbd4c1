/*
 * Simulates playback with tables of clip lengths and voice states instead of a sound card. Clips
 * are reduced to their length in seconds, which is all that is needed to decide when a voice ends.
 * Play, Pause and Stop change flags and the cursor, while Update moves the cursors and finishes or
 * wraps them. Calls with an unknown voice id do nothing, and an unknown clip has length 0, which
 * Play refuses.
 */
#include "engine/audio/silent_audio_device.h"

#include <cmath>

#include "engine/audio/mixer_math.h"
#include "engine/audio/pcm_clip.h"
#include "engine/core/log.h"

namespace hv {

AudioClipId SilentAudioDevice::CreateClip(const std::int16_t* samples, std::size_t frameCount, int channels,
                                          int sampleRate) {
    if (samples == nullptr || frameCount == 0 || channels < 1 || channels > 2 || sampleRate <= 0) {
        log::Error("Sound clip rejected: {} frames, {} channels, {} Hz", frameCount, channels, sampleRate);
        return 0;
    }
    // Ids count up from 1, so 0 stays free to mean no clip.
    const AudioClipId id = nextClip_++;
    // The samples are not kept: 22050 frames at 44100 Hz are stored as 0.5 seconds.
    clipLengths_[id] = float(frameCount) / float(sampleRate);
    return id;
}

AudioClipId SilentAudioDevice::LoadClip(const std::filesystem::path& wavOrOgg) {
    auto clip = LoadPcmClip(wavOrOgg);
    // LoadPcmClip has already logged the reason, so nothing is logged again here.
    if (!clip) return 0;
    return CreateClip(clip->samples.data(), clip->FrameCount(), clip->channels, clip->sampleRate);
}

float SilentAudioDevice::ClipLength(AudioClipId clip) const {
    auto it = clipLengths_.find(clip);
    return it == clipLengths_.end() ? 0.0f : it->second;
}

AudioVoiceId SilentAudioDevice::CreateVoice() {
    const AudioVoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void SilentAudioDevice::DestroyVoice(AudioVoiceId voice) {
    voices_.erase(voice);
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioDevice::Voice* SilentAudioDevice::FindVoice(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::SetClip(AudioVoiceId voice, AudioClipId clip) {
    // Assigning a fresh Voice rewinds the cursor and clears playing and paused, while the listed
    // settings carry over; a new clip therefore needs its own Play.
    if (Voice* v = Find(voice)) {
        *v = Voice{.clip = clip,
                   .loop = v->loop,
                   .volume = v->volume,
                   .pitch = v->pitch,
                   .spatial = v->spatial,
                   .position = v->position};
    }
}

void SilentAudioDevice::Play(AudioVoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr || ClipLength(v->clip) <= 0.0f) return;
    // Playing a paused voice resumes it; playing a running or stopped one starts it over.
    if (!v->paused) v->cursor = 0.0f;
    v->playing = true;
    v->paused = false;
}

void SilentAudioDevice::Pause(AudioVoiceId voice) {
    // Pausing a voice that is not playing leaves paused unset, so the next Play starts at the
    // beginning rather than resuming.
    if (Voice* v = Find(voice); v != nullptr && v->playing) {
        v->playing = false;
        v->paused = true;
    }
}

void SilentAudioDevice::Stop(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->paused = false;
        // Clearing paused and rewinding makes the next Play start over, which AudioSource::Play
        // relies on when it calls Stop first.
        v->cursor = 0.0f;
    }
}

bool SilentAudioDevice::IsPlaying(AudioVoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v != nullptr && v->playing;
}

void SilentAudioDevice::SetLoop(AudioVoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void SilentAudioDevice::SetVolume(AudioVoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = audio::ClampVolume(volume);
}

void SilentAudioDevice::SetPitch(AudioVoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = audio::ClampPitch(pitch);
}

void SilentAudioDevice::SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position) {
    if (Voice* v = Find(voice)) {
        v->spatial = spatial;
        v->position = position;
    }
}

void SilentAudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
    listener_ = {position, forward, up};
}

void SilentAudioDevice::SetMasterVolumeDb(float db) {
    masterVolumeDb_ = audio::ClampDb(db);
}

void SilentAudioDevice::SetMasterPitch(float pitch) {
    masterPitch_ = audio::ClampPitch(pitch);
}

void SilentAudioDevice::Update(float realDeltaSeconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!(realDeltaSeconds > 0.0f)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        const float length = ClipLength(v.clip);
        // The cursor counts clip seconds: 0.02 s at voice pitch 2 and master pitch 0.5 adds 0.02,
        // and a master pitch of 0 adds nothing.
        v.cursor += realDeltaSeconds * v.pitch * masterPitch_;
        if (v.cursor < length) continue;
        if (v.loop && length > 0.0f) {
            // Keeps the overshoot so loops stay in time even when a long frame spans several
            // rounds: a cursor of 4.5 in a 2 second clip becomes 0.5.
            v.cursor = std::fmod(v.cursor, length);
        } else {
            v.playing = false;
            // A finished one-shot is rewound, leaving the same state as Stop.
            v.cursor = 0.0f;
        }
    }
}

}  // namespace hv
