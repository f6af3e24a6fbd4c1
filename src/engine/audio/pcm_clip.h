#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hv {

// Decoded sound: interleaved 16-bit samples, as every audio backend takes them.
struct PcmClip {
    std::vector<std::int16_t> samples;  // frameCount * channels
    int channels = 0;                   // 1 or 2
    int sampleRate = 0;                 // frames per second
    std::size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    float LengthSeconds() const { return sampleRate > 0 ? float(FrameCount()) / float(sampleRate) : 0.0f; }
};

// RIFF/WAVE with 8-, 16-, 24- or 32-bit integer PCM or 32-bit float, mono or stereo.
std::optional<PcmClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error);
// Ogg Vorbis through stb_vorbis.
std::optional<PcmClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error);
// Picks the decoder from the file's first bytes, not its name; logs and returns nothing on failure.
std::optional<PcmClip> LoadPcmClip(const std::filesystem::path& file);

}  // namespace hv
