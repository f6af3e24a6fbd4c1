#pragma once

#include <memory>

#include "engine/audio/audio.h"

namespace hv {

std::unique_ptr<AudioDevice> CreateSilentAudioDevice();

#if defined(HAULVANE_HAS_OPENAL)
// The OpenAL Soft device, or nothing (with a logged warning) when no output device opens.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice();
#endif

// The real device when one is built in, allowed and present; otherwise the silent backend, which keeps
// the same state. Call it from the app, whose build knows which backends are linked.
inline std::unique_ptr<AudioDevice> CreateAudioDevice(bool allowReal) {
#if defined(HAULVANE_HAS_OPENAL)
    if (allowReal) {
        if (auto device = CreateOpenAlAudioDevice()) return device;
    }
#else
    (void)allowReal;
#endif
    return CreateSilentAudioDevice();
}

}  // namespace hv
