#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace hv {

// Bounds for pictures that come from outside (a server, a cache folder): a file that asks for more is
// refused with a reason instead of allocating what it asks for.
struct ApngLimits {
    std::uint32_t maxSide = 4096;
    std::uint64_t maxCanvasPixels = 2048ull * 2048ull;
    std::uint32_t maxFrames = 256;
    std::uint64_t maxAllFramePixels = 64ull * 1024ull * 1024ull;  // frames x canvas pixels
    std::size_t maxFileBytes = 32u * 1024u * 1024u;
};

// One composed animation frame: the whole canvas as it shows while the frame is on screen.
struct ApngFrame {
    Image image;
    float delaySeconds = 0.0f;
};

// Splits an animated PNG into full-canvas frames, composed the way the APNG format defines it
// (dispose ops none/background/previous, blend ops source/over with alpha compositing). Every frame's
// pixels are decoded by libpng from a standalone PNG rebuilt from the frame's own chunks, so every
// colour type, bit depth, palette, transparency chunk and interlacing that libpng reads works here too.
// Chunk CRCs are checked. A plain PNG splits into one frame.
//
// Open() walks the chunks (cheap); NextFrame() decodes and composes one frame per call, so a caller can
// spread the work over game frames.
class ApngSplitter {
public:
    // Fails with a reason (bad signature, bad CRC, truncated chunk, frame region outside the canvas,
    // limits exceeded, ...).
    static std::optional<ApngSplitter> Open(std::span<const std::uint8_t> bytes, std::string* error,
                                            const ApngLimits& limits = {});

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    bool IsAnimated() const { return animated_; }
    std::size_t FrameCount() const { return frames_.size(); }
    std::size_t FramesDone() const { return next_; }
    bool Done() const { return next_ >= frames_.size(); }
    // Delays only, from the frame controls (no decoding).
    std::vector<float> FrameDelays() const;

    // The next composed frame, or nothing with a reason when its data does not decode (the caller
    // should then fall back to the still image rather than show a broken animation).
    std::optional<ApngFrame> NextFrame(std::string* error);

    // The still image: the default image of the file (frame 0 of most animations).
    std::optional<Image> DecodeDefaultImage(std::string* error) const;

private:
    struct FrameControl {
        std::uint32_t width = 0, height = 0, x = 0, y = 0;
        float delaySeconds = 0.0f;
        std::uint8_t dispose = 0;
        std::uint8_t blend = 0;
        std::vector<std::uint8_t> zlibData;  // the frame's IDAT or fdAT payloads joined
    };

    std::optional<Image> DecodeFrameData(std::uint32_t w, std::uint32_t h, std::span<const std::uint8_t> zlib,
                                         std::string* error) const;

    std::uint32_t width_ = 0, height_ = 0;
    std::uint8_t bitDepth_ = 8, colourType_ = 6, interlace_ = 0;
    bool animated_ = false;
    std::vector<std::uint8_t> palette_;       // PLTE data
    std::vector<std::uint8_t> transparency_;  // tRNS data
    std::vector<std::uint8_t> defaultImage_;  // IDAT payloads joined
    std::vector<FrameControl> frames_;
    std::size_t next_ = 0;
    Image canvas_;
    Image beforeFrame_;  // the canvas region saved for a "previous" dispose
};

// Reads and splits a whole file; the frames, or nothing with a reason.
std::optional<std::vector<ApngFrame>> SplitApng(std::span<const std::uint8_t> bytes, std::string* error,
                                                const ApngLimits& limits = {});

// False with a reason when a PNG's image data unpacks to more than its header's picture holds: a
// small picture hiding gigabytes of packed zeros (a zlib bomb) is refused, whatever a decoder would
// make of its first rows. Only as much is unpacked as the picture holds, plus one buffer. Anything
// that is not a PNG passes (the decoder judges it).
bool PngDataFitsItsPicture(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace hv
