/*
 * Plays clips through OpenAL by mapping integer ids to buffers and sources kept in two maps, with
 * 0 as the id for failure and unknown voice ids ignored. Open makes the context current first,
 * because the al calls that follow work on the current context. A voice's effective pitch is its
 * own pitch times the master pitch; when that falls under kMinAlPitch, Play and ApplyPitch hold
 * the voice, and ApplyPitch starts it again once the product rises. Pause, Stop and SetClip cancel
 * such a hold.
 */
#include "engine/openal/openal_audio_device.h"

#include "engine/audio/audio_device_factory.h"
#include "engine/audio/mixer_math.h"
#include "engine/audio/pcm_clip.h"
#include "engine/core/log.h"

namespace hv {
namespace {

// The game's axes are +X right, +Y up, +Z forward; OpenAL's are right-handed with -Z forward. Mirroring
// Z keeps left on the left.
glm::vec3 ToAl(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

// OpenAL refuses a pitch of 0; anything this small is treated as stopped by the caller.
constexpr float kMinAlPitch = 1e-3f;
// World sounds play at full level out to about the chase camera's distance from its truck, then fall off
// with distance (half level at twice that); OpenAL's default of 1 m made a truck 15 m from the camera
// nearly silent.
constexpr float kFullLevelDistance = 12.0f;
// Distances are clamped to this value, so the gain of a world sound stops falling at 12 / 600 =
// 0.02; at 24 m it is 12 / 24 = 0.5.
constexpr float kSilentBeyond = 600.0f;

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice() {
    return OpenAlAudioDevice::Open();
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device == nullptr) {
        log::Warn("No sound output device could be opened; sound stays silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        log::Warn("The sound device opened but gave no usable context; sound stays silent");
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    log::Info("Sound output: {}", alcGetString(device, ALC_DEVICE_SPECIFIER));
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source; likewise the context is made non-current before it is destroyed.
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [id, c] : clips_) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    AudioDevice::Unregister(this);
}

AudioClipId OpenAlAudioDevice::CreateClip(const std::int16_t* samples, std::size_t frameCount, int channels,
                                          int sampleRate) {
    if (samples == nullptr || frameCount == 0 || channels < 1 || channels > 2 || sampleRate <= 0) {
        log::Error("Sound clip rejected: {} frames, {} channels, {} Hz", frameCount, channels, sampleRate);
        return 0;
    }
    Clip clip;
    // Clears any earlier error so the check below sees only this upload.
    alGetError();
    alGenBuffers(1, &clip.buffer);
    alBufferData(clip.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 ALsizei(frameCount * channels * sizeof(std::int16_t)), sampleRate);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        log::Error("Sound clip upload failed (OpenAL error {:#x})", error);
        alDeleteBuffers(1, &clip.buffer);
        return 0;
    }
    // Counts frames, not samples, so the channels do not matter: 22050 frames at 44100 Hz last 0.5
    // s.
    clip.length = float(frameCount) / float(sampleRate);
    const AudioClipId id = nextClip_++;
    clips_[id] = clip;
    return id;
}

AudioClipId OpenAlAudioDevice::LoadClip(const std::filesystem::path& wavOrOgg) {
    auto clip = LoadPcmClip(wavOrOgg);
    if (!clip) return 0;
    return CreateClip(clip->samples.data(), clip->FrameCount(), clip->channels, clip->sampleRate);
}

float OpenAlAudioDevice::ClipLength(AudioClipId clip) const {
    auto it = clips_.find(clip);
    return it == clips_.end() ? 0.0f : it->second.length;
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioVoiceId OpenAlAudioDevice::CreateVoice() {
    Voice voice;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
        log::Error("OpenAL ran out of sources");
        return 0;
    }
    // Relative to the listener at the default position of zero, so a new voice plays at full level
    // wherever the listener is, until SetSpatial changes it.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, kFullLevelDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, kSilentBeyond);
    const AudioVoiceId id = nextVoice_++;
    voices_[id] = voice;
    // Applied to the stored copy, so a voice made while the master pitch is 0.5 starts at 0.5.
    ApplyPitch(voices_[id]);
    return id;
}

void OpenAlAudioDevice::DestroyVoice(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) {
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
        voices_.erase(voice);
    }
}

void OpenAlAudioDevice::SetClip(AudioVoiceId voice, AudioClipId clip) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    // OpenAL refuses a new buffer on a source that is playing or paused. Dropping the hold keeps a
    // later pitch change from starting the new clip unasked.
    alSourceStop(v->source);
    v->heldByMasterPitch = false;
    auto it = clips_.find(clip);
    // Buffer 0 detaches the old clip, and a clip id of 0 makes Play do nothing.
    alSourcei(v->source, AL_BUFFER, it == clips_.end() ? 0 : ALint(it->second.buffer));
    v->clip = it == clips_.end() ? 0 : clip;
}

void OpenAlAudioDevice::Play(AudioVoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr || v->clip == 0) return;
    // With a voice pitch of 0.5 and a master pitch of 0.001 the product is 0.0005, under the
    // limit, so the voice is held.
    if (masterPitch_ * v->pitch < kMinAlPitch) {
        // Start it paused at the beginning so it runs once the clock does.
        alSourceRewind(v->source);
        v->heldByMasterPitch = true;
        return;
    }
    alSourcePlay(v->source);
}

void OpenAlAudioDevice::Pause(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) {
        // Without this, ApplyPitch would resume the paused voice when the master pitch returns.
        v->heldByMasterPitch = false;
        alSourcePause(v->source);
    }
}

void OpenAlAudioDevice::Stop(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->heldByMasterPitch = false;
        alSourceStop(v->source);
    }
}

bool OpenAlAudioDevice::IsPlaying(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    if (v == nullptr) return false;
    // Tested first, because OpenAL does not report a held source as playing.
    if (v->heldByMasterPitch) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetLoop(AudioVoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::SetVolume(AudioVoiceId voice, float volume) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, audio::ClampVolume(volume));
}

void OpenAlAudioDevice::SetPitch(AudioVoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->pitch = audio::ClampPitch(pitch);
        ApplyPitch(*v);
    }
}

void OpenAlAudioDevice::ApplyPitch(Voice& v) {
    const float effective = v.pitch * masterPitch_;
    // Only a source playing now is marked, so voices that were paused, stopped or finished stay
    // quiet when the pitch returns. A voice already held is not playing and keeps its mark.
    if (effective < kMinAlPitch) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourcePause(v.source);
            v.heldByMasterPitch = true;
        }
        return;
    }
    // Set before the restart so a held voice resumes at the new speed.
    alSourcef(v.source, AL_PITCH, effective);
    if (v.heldByMasterPitch) {
        v.heldByMasterPitch = false;
        alSourcePlay(v.source);
    }
}

void OpenAlAudioDevice::SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    // A voice that is not spatial sits on the listener, at distance 0, which the clamped model
    // plays at full level.
    const glm::vec3 p = spatial ? ToAl(position) : glm::vec3(0.0f);
    alSourcei(v->source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSource3f(v->source, AL_POSITION, p.x, p.y, p.z);
}

void OpenAlAudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
    const glm::vec3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
    // AL_ORIENTATION takes the forward vector first, then up.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::SetMasterVolumeDb(float db) {
    masterVolumeDb_ = audio::ClampDb(db);
    alListenerf(AL_GAIN, audio::DbToGain(masterVolumeDb_));
}

void OpenAlAudioDevice::SetMasterPitch(float pitch) {
    pitch = audio::ClampPitch(pitch);
    if (pitch == masterPitch_) return;
    masterPitch_ = pitch;
    // Going from 1 to 0 holds the playing voices, and going back resumes those not paused, stopped
    // or given another clip meanwhile.
    for (auto& [id, v] : voices_) ApplyPitch(v);
}

}  // namespace hv
