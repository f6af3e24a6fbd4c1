/*
 * Hands out the silent backend through the AudioDevice interface, so callers need not include its
 * class.
 */
#include "engine/audio/audio_device_factory.h"

#include "engine/audio/silent_audio_device.h"

namespace hv {

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() {
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace hv
