/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples. LoadPcmClip reads the whole file,
 * picks a decoder from the leading bytes and logs the reason a decoder gave for refusing. The
 * decoders themselves do not log; they fill the error string and return nothing. DecodeWav first
 * locates the format and data chunks, then validates the layout, and converts samples last.
 */
#include "engine/audio/pcm_clip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// libstb carries the decoder itself; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/log.h"

namespace hv {
namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, because a value of 128 or more shifted by 24 does
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::int16_t ConvertSample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        // Copied rather than cast, since the sample may sit at an unaligned address.
        std::memcpy(&f, p, 4);
        // Float files may exceed full scale; 1.5 becomes 1.0 and so 32767 instead of overflowing
        // 16 bits.
        f = std::clamp(f, -1.0f, 1.0f);
        return std::int16_t(f * 32767.0f);
    }
    switch (bits) {
        case 8:
            // Silence is 128 and maps to 0; 255 gives 127 * 256 = 32512 and 0 gives -32768.
            return std::int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
        case 16:
            return std::int16_t(ReadU16(p));
        case 24:
            // The lowest of the three bytes is dropped, which keeps the top 16 bits.
            return std::int16_t(p[1] | (p[2] << 8));
        default:
            return std::int16_t(p[2] | (p[3] << 8));  // 32-bit: keep the top 16 bits
    }
}

}  // namespace

std::optional<PcmClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks begin after the 12-byte header: the RIFF mark, a size and the WAVE mark.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        // Cannot underflow, because the loop condition guarantees eight bytes for the chunk
        // header.
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            // The extensible layout keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk body and so 32 from the chunk start.
            if (format == kFormatExtensible && size >= 40 && available >= 40) format = ReadU16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // a truncated file plays what it has
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
        // The chunks may come in either order, so the walk ends once both have been seen.
        if (data != nullptr && format != 0) break;
    }
    if (format == 0 || data == nullptr) {
        error = "missing format or data chunk";
        return std::nullopt;
    }
    const bool isFloat = format == kFormatFloat && bits == 32;
    if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        error =
            "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2 || rate == 0 || rate > 384000) {
        error = "unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz";
        return std::nullopt;
    }
    const std::size_t bytesPerSample = bits / 8;
    // Integer division drops a partial last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames, so the conversion loop stays inside the data.
    const std::size_t frames = dataSize / (bytesPerSample * channels);
    PcmClip clip;
    clip.channels = channels;
    clip.sampleRate = int(rate);
    clip.samples.resize(frames * channels);
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = ConvertSample(data + i * bytesPerSample, bits, isFloat);
    return clip;
}

std::optional<PcmClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    // The decoder allocates the sample buffer itself and reports failure as a negative frame
    // count; the buffer is ours to free after copying.
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || output == nullptr) {
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    PcmClip clip;
    clip.sampleRate = rate;
    // Surround streams keep their first two channels; the game only plays mono and stereo.
    clip.channels = std::min(channels, 2);
    clip.samples.resize(std::size_t(frames) * clip.channels);
    // Source and target strides differ for surround streams: with six channels, frame 2 channel 1
    // is read from 2 * 6 + 1 = 13 and written to 2 * 2 + 1 = 5.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < clip.channels; ++c)
            clip.samples[std::size_t(f) * clip.channels + c] = output[f * channels + c];
    std::free(output);
    if (clip.channels < 1) {
        error = "stream has no channels";
        return std::nullopt;
    }
    return clip;
}

std::optional<PcmClip> LoadPcmClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("Sound clip {} cannot be opened", file.string());
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string error;
    std::optional<PcmClip> clip;
    // Anything without the Ogg mark goes to the WAV decoder, whose header check rejects other
    // formats.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        clip = DecodeOgg(bytes, error);
    else
        clip = DecodeWav(bytes, error);
    if (!clip) log::Error("Sound clip {} is unusable: {}", file.string(), error);
    return clip;
}

}  // namespace hv
