/*
 * Owns the device, registers it for the components to find, and drives it once per rendered frame.
 * The master pitch is set before Update, so voices advance with the current time scale.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/mixer_math.h"
#include "engine/core/world.h"

namespace hv {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    AudioDevice::Replace(device_.get());
}

AudioSystem::~AudioSystem() {
    AudioDevice::Unregister(device_.get());
}

void AudioSystem::Render(World& world, double) {
    if (pitchFollowsTimeScale_) device_->SetMasterPitch(world.time().timeScale);
    device_->Update(world.time().unscaledDeltaTime);
}

void AudioSystem::SetMuted(bool muted) {
    // A repeated mute must stop here, or it would save -80 dB as the level to restore.
    if (muted == muted_) return;
    muted_ = muted;
    if (muted) {
        unmutedDb_ = device_->MasterVolumeDb();
        device_->SetMasterVolumeDb(audio::kMutedDb);
    } else {
        device_->SetMasterVolumeDb(unmutedDb_);
    }
}

}  // namespace hv
