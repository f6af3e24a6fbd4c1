#pragma once

#include "engine/audio/audio.h"
#include "engine/core/engine_system.h"

namespace hv {

// Ties the audio device to the frame loop: the master pitch follows the game's time scale (a paused
// game, time scale 0, holds every sound where it is; slow motion lowers the pitch), and the device
// gets the real frame length to finish voices. Registers the device as AudioDevice::Instance().
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    const char* SystemName() const override { return "audio"; }
    void Render(World& world, double interpolationAlpha) override;

    AudioDevice& device() { return *device_; }
    // Off for tools that drive the master pitch themselves.
    void SetPitchFollowsTimeScale(bool follow) { pitchFollowsTimeScale_ = follow; }

    // Mutes without losing the level the player chose; "MasterVolume" reads -80 dB while muted.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

private:
    std::unique_ptr<AudioDevice> device_;
    bool pitchFollowsTimeScale_ = true;
    bool muted_ = false;
    float unmutedDb_ = 0.0f;
};

}  // namespace hv
