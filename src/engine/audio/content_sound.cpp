/*
 * Maps a sound's stem to a WAV file in the content folder and gives it to the device.
 */
#include "engine/audio/content_sound.h"

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace hv {

AudioClipId LoadContentSound(AudioDevice& device, std::string_view stem) {
    if (Application::contentPath.empty()) return 0;
    const std::filesystem::path file = Application::contentPath / "sounds" / (std::string(stem) + ".wav");
    // The error_code overload makes a failing lookup count as missing instead of throwing.
    std::error_code error;
    const AudioClipId clip = std::filesystem::exists(file, error) ? device.LoadClip(file) : 0;
    if (clip == 0) log::Error("Sound '{}' could not be loaded from {}; it stays silent", stem, file.string());
    return clip;
}

}  // namespace hv
