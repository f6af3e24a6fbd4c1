/*
 * Splits an animated PNG into full-canvas pictures, and separately checks how much a PNG's image
 * data unpacks to. ApngSplitter::Open walks the chunks, holds them to the limits and gathers each
 * frame's compressed data. NextFrame wraps one frame's data as a standalone PNG for DecodePng,
 * draws the result on canvas_, copies the canvas out and then applies the frame's dispose step.
 * Each frame builds on the canvas left by the one before, so frames can only be taken in file
 * order. SplitApng runs that loop to its end, while PngDataFitsItsPicture inflates into a scratch
 * buffer and keeps only the byte count.
 */
#include "engine/render/apng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace hv {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint8_t kDisposeBackground = 1, kDisposePrevious = 2;  // 0 leaves the canvas as it is
constexpr std::uint8_t kBlendSource = 0;

// PNG numbers are big-endian: the bytes 0, 0, 1, 0 read as 256. Each byte is widened to 32
// unsigned bits first, because shifting a promoted int by 24 could reach its sign bit. The caller
// makes sure that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the place where the type starts
    // is remembered.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// A frame's delay: numerator over denominator seconds, a zero denominator meaning hundredths.
float Delay(std::uint16_t num, std::uint16_t den) {
    return static_cast<float>(num) / (den == 0 ? 100.0f : den);
}

// Returns false so that a bool function can fail in one statement; a caller that passed no `error`
// simply gets no text.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Copies one rectangle of `from` into `to` at the same place (both the canvas's size).
void CopyRegion(const Image& from, Image& to, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                std::uint32_t h) {
    for (std::uint32_t row = 0; row < h; ++row) {
        std::memcpy(to.Pixel(static_cast<int>(x), static_cast<int>(y + row)),
                    from.Pixel(static_cast<int>(x), static_cast<int>(y + row)),
                    static_cast<std::size_t>(w) * 4);
    }
}

// Non-premultiplied "over", in the integer form reference decoders use, so frames match theirs byte for
// byte.
void BlendOver(const std::uint8_t* src, std::uint8_t* dst) {
    if (src[3] == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    // This return also keeps the division below defined: with both alphas at 0, `al` would be 0.
    if (src[3] == 0) return;
    if (dst[3] == 0) {
        std::memcpy(dst, src, 4);
        return;
    }
    // The weights are scaled by 255 to stay in integers. Source alpha 128 over an opaque pixel
    // gives u = 32640, v = 32385 and al = 65025; a source value of 200 over 100 then becomes
    // 9766500 / 65025 = 150, and the alpha 65025 / 255 = 255.
    const int u = src[3] * 255;
    const int v = (255 - src[3]) * dst[3];
    const int al = u + v;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * u + dst[c] * v) / al);
    dst[3] = static_cast<std::uint8_t>(al / 255);
}

}  // namespace

std::optional<ApngSplitter> ApngSplitter::Open(std::span<const std::uint8_t> bytes, std::string* error,
                                               const ApngLimits& limits) {
    ApngSplitter s;
    if (bytes.size() > limits.maxFileBytes) {
        Fail(error, "the file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        Fail(error, "not a PNG (bad signature)");
        return std::nullopt;
    }
    bool haveHeader = false, seenImageData = false, ended = false;
    bool defaultIsFrame = false;      // a frame control came before the image data
    FrameControl* current = nullptr;  // the frame whose data chunks come now
    std::size_t at = 8;
    while (at < bytes.size() && !ended) {
        // A chunk takes at least 12 bytes: four each for length, type and CRC.
        if (bytes.size() - at < 12) {
            Fail(error, "truncated chunk at byte " + std::to_string(at));
            return std::nullopt;
        }
        const std::uint32_t length = ReadU32(bytes.data() + at);
        // The length is compared with what remains after those 12 bytes, rather than added to
        // `at`, so a huge value cannot wrap the sum. The data and CRC reads below rely on this
        // check.
        if (length > 0x7fffffffu || length > bytes.size() - at - 12) {
            Fail(error, "truncated chunk at byte " + std::to_string(at));
            return std::nullopt;
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* data = type + 4;
        const std::uint32_t crc = ReadU32(data + length);
        if (static_cast<std::uint32_t>(crc32(0, type, length + 4)) != crc) {
            Fail(error, "bad CRC in chunk " + std::string(reinterpret_cast<const char*>(type), 4));
            return std::nullopt;
        }
        // `at` moves on before the chunk is handled; `type` and `data` still point into the
        // current one.
        at += 12 + static_cast<std::size_t>(length);
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!haveHeader && name != "IHDR") {
            Fail(error, "the first chunk is not IHDR");
            return std::nullopt;
        }
        if (name == "IHDR") {
            if (haveHeader || length != 13) {
                Fail(error, "bad IHDR");
                return std::nullopt;
            }
            haveHeader = true;
            s.width_ = ReadU32(data);
            s.height_ = ReadU32(data + 4);
            s.bitDepth_ = data[8];
            s.colourType_ = data[9];
            s.interlace_ = data[12];
            // The product is taken in 64 bits, since two 32-bit sides can overflow 32.
            if (s.width_ == 0 || s.height_ == 0 || s.width_ > limits.maxSide || s.height_ > limits.maxSide ||
                std::uint64_t{s.width_} * s.height_ > limits.maxCanvasPixels) {
                Fail(error, "picture size " + std::to_string(s.width_) + "x" + std::to_string(s.height_) +
                                " is outside the limits");
                return std::nullopt;
            }
        } else if (name == "PLTE") {
            s.palette_.assign(data, data + length);
        } else if (name == "tRNS") {
            s.transparency_.assign(data, data + length);
        } else if (name == "acTL") {
            if (length != 8) {
                Fail(error, "bad acTL");
                return std::nullopt;
            }
            // Only the presence of this chunk counts. The frame count it states is not read; the
            // frames are counted from their fcTL chunks.
            s.animated_ = true;
        } else if (name == "fcTL") {
            if (length != 26) {
                Fail(error, "bad fcTL");
                return std::nullopt;
            }
            FrameControl f;
            f.width = ReadU32(data + 4);
            f.height = ReadU32(data + 8);
            f.x = ReadU32(data + 12);
            f.y = ReadU32(data + 16);
            f.delaySeconds = Delay(ReadU16(data + 20), ReadU16(data + 22));
            f.dispose = data[24];
            f.blend = data[25];
            // The offsets are tested first so that the subtractions cannot wrap. On a canvas 100
            // wide, a frame at x = 60 with width 50 is refused because 50 > 40.
            if (f.width == 0 || f.height == 0 || f.x > s.width_ || f.y > s.height_ ||
                f.width > s.width_ - f.x || f.height > s.height_ - f.y) {
                Fail(error, "frame " + std::to_string(s.frames_.size() + 1) + " lies outside the canvas");
                return std::nullopt;
            }
            if (f.dispose > kDisposePrevious || f.blend > 1) {
                Fail(error,
                     "frame " + std::to_string(s.frames_.size() + 1) + " has an unknown dispose or blend op");
                return std::nullopt;
            }
            // A frame control before the image data makes the default image the first frame, which
            // must then cover the whole canvas.
            if (!seenImageData && (f.x != 0 || f.y != 0 || f.width != s.width_ || f.height != s.height_)) {
                Fail(error, "the first frame does not cover the canvas");
                return std::nullopt;
            }
            // Each frame is charged a whole canvas, however small its rectangle, because NextFrame
            // returns full canvases. Ten frames on a 1000x1000 canvas count as 10 million pixels.
            if (s.frames_.size() >= limits.maxFrames ||
                (s.frames_.size() + 1) * std::uint64_t{s.width_} * s.height_ > limits.maxAllFramePixels) {
                Fail(error, "more frames than the limit of " + std::to_string(limits.maxFrames));
                return std::nullopt;
            }
            if (!seenImageData) defaultIsFrame = true;
            s.frames_.push_back(std::move(f));
            // push_back may move the vector's elements, so the pointer is taken anew after each
            // one.
            current = &s.frames_.back();
        } else if (name == "IDAT") {
            seenImageData = true;
            // Kept even when it is also the first frame: DecodeDefaultImage and the still-picture
            // case below read it from here.
            s.defaultImage_.insert(s.defaultImage_.end(), data, data + length);
            // Without a frame control before it, the default image is not part of the animation.
            if (defaultIsFrame && s.frames_.size() == 1)
                current->zlibData.insert(current->zlibData.end(), data, data + length);
        } else if (name == "fdAT") {
            // The first four bytes are a sequence number, which is skipped and not checked. When
            // the default image is the first frame, that frame takes its data from IDAT, so fdAT
            // needs a second frame control before it.
            if (!current || length < 4 || (defaultIsFrame && s.frames_.size() == 1)) {
                Fail(error, "frame data without a frame control");
                return std::nullopt;
            }
            current->zlibData.insert(current->zlibData.end(), data + 4, data + length);
        } else if (name == "IEND") {
            // Bytes after IEND are not looked at.
            ended = true;
        }
    }
    if (!haveHeader || s.defaultImage_.empty()) {
        Fail(error, "no image data");
        return std::nullopt;
    }
    if (!s.animated_ || s.frames_.empty()) {
        // A still picture is its own single frame.
        s.animated_ = false;
        // Frame controls without an acTL are dropped here too, so such a file yields its default
        // image as one frame.
        s.frames_.clear();
        FrameControl f;
        f.width = s.width_;
        f.height = s.height_;
        f.zlibData = s.defaultImage_;
        s.frames_.push_back(std::move(f));
    }
    // A frame control followed directly by another leaves a frame without data, which is refused
    // here rather than half way through the animation.
    for (std::size_t i = 0; i < s.frames_.size(); ++i) {
        if (s.frames_[i].zlibData.empty()) {
            Fail(error, "frame " + std::to_string(i + 1) + " has no image data");
            return std::nullopt;
        }
    }
    s.canvas_ = Image(static_cast<int>(s.width_), static_cast<int>(s.height_));
    return s;
}

std::vector<float> ApngSplitter::FrameDelays() const {
    std::vector<float> delays;
    delays.reserve(frames_.size());
    for (const FrameControl& f : frames_) delays.push_back(f.delaySeconds);
    return delays;
}

std::optional<Image> ApngSplitter::DecodeFrameData(std::uint32_t w, std::uint32_t h,
                                                   std::span<const std::uint8_t> zlib,
                                                   std::string* error) const {
    // A standalone PNG of the frame alone: libpng then does the unfiltering, de-interlacing, palette,
    // transparency and depth conversion.
    std::vector<std::uint8_t> png(kSignature, kSignature + 8);
    std::uint8_t header[13];
    const std::uint32_t dims[2] = {w, h};
    for (int i = 0; i < 2; ++i) {
        header[i * 4 + 0] = static_cast<std::uint8_t>(dims[i] >> 24);
        header[i * 4 + 1] = static_cast<std::uint8_t>(dims[i] >> 16);
        header[i * 4 + 2] = static_cast<std::uint8_t>(dims[i] >> 8);
        header[i * 4 + 3] = static_cast<std::uint8_t>(dims[i]);
    }
    // Depth, colour type and interlacing are those of the whole file; only the size differs from
    // frame to frame.
    header[8] = bitDepth_;
    header[9] = colourType_;
    // Compression and filter method: 0 is the only value PNG defines for either.
    header[10] = 0;
    header[11] = 0;
    header[12] = interlace_;
    PutChunk(png, "IHDR", header);
    // PNG wants the palette before the transparency, and both before the image data.
    if (!palette_.empty()) PutChunk(png, "PLTE", palette_);
    if (!transparency_.empty()) PutChunk(png, "tRNS", transparency_);
    // IDAT chunks of at most 1 MiB each, like an encoder writes them.
    for (std::size_t off = 0; off < zlib.size(); off += 1u << 20)
        PutChunk(png, "IDAT", zlib.subspan(off, std::min<std::size_t>(1u << 20, zlib.size() - off)));
    PutChunk(png, "IEND", {});
    auto image = DecodePng(png);
    // The size is compared as well because NextFrame copies f.width by f.height pixels out of this
    // image.
    if (!image || image->width != static_cast<int>(w) || image->height != static_cast<int>(h)) {
        Fail(error, "the image data of a frame does not decode");
        return std::nullopt;
    }
    return image;
}

// Leaves the canvas and the frame position alone, so it can be called at any point between frames.
std::optional<Image> ApngSplitter::DecodeDefaultImage(std::string* error) const {
    return DecodeFrameData(width_, height_, defaultImage_, error);
}

std::optional<ApngFrame> ApngSplitter::NextFrame(std::string* error) {
    if (Done()) {
        Fail(error, "no frames left");
        return std::nullopt;
    }
    const std::size_t index = next_;
    FrameControl& f = frames_[index];
    auto pixels = DecodeFrameData(f.width, f.height, f.zlibData, error);
    if (!pixels) {
        // DecodeFrameData has filled in the reason by now; this puts the frame's number, counted
        // from 1, in front of it.
        if (error) *error = "frame " + std::to_string(index + 1) + ": " + *error;
        return std::nullopt;
    }
    // Moves on only after a successful decode: a failed call leaves the canvas and the position as
    // they were, and the next call meets the same frame.
    ++next_;
    std::uint8_t dispose = f.dispose;
    if (index == 0 && dispose == kDisposePrevious) dispose = kDisposeBackground;  // nothing before it
    if (dispose == kDisposePrevious) {
        // Must be saved before drawing, as the loop below overwrites the canvas.
        beforeFrame_ = canvas_;
    }
    for (std::uint32_t row = 0; row < f.height; ++row) {
        std::uint8_t* dst = canvas_.Pixel(static_cast<int>(f.x), static_cast<int>(f.y + row));
        const std::uint8_t* src = pixels->Pixel(0, static_cast<int>(row));
        // Source mode replaces the alpha along with the colour, so transparent pixels in the frame
        // erase what was there.
        if (f.blend == kBlendSource) {
            std::memcpy(dst, src, static_cast<std::size_t>(f.width) * 4);
        } else {
            for (std::uint32_t col = 0; col < f.width; ++col) BlendOver(src + col * 4, dst + col * 4);
        }
    }
    // Copied before disposal, so the caller gets the frame as shown and not the canvas prepared
    // for the next one.
    ApngFrame out{canvas_, f.delaySeconds};
    // What the frame leaves behind for the next one.
    if (dispose == kDisposeBackground) {
        for (std::uint32_t row = 0; row < f.height; ++row)
            std::memset(canvas_.Pixel(static_cast<int>(f.x), static_cast<int>(f.y + row)), 0,
                        static_cast<std::size_t>(f.width) * 4);
    } else if (dispose == kDisposePrevious) {
        // Restoring the frame's rectangle is enough, since nothing outside it was drawn.
        CopyRegion(beforeFrame_, canvas_, f.x, f.y, f.width, f.height);
    }
    return out;
}

// All or nothing: a frame that fails discards those already decoded. Every result is a full canvas
// held in memory at once; NextFrame lets a caller take them one at a time.
std::optional<std::vector<ApngFrame>> SplitApng(std::span<const std::uint8_t> bytes, std::string* error,
                                                const ApngLimits& limits) {
    auto splitter = ApngSplitter::Open(bytes, error, limits);
    if (!splitter) return std::nullopt;
    std::vector<ApngFrame> frames;
    frames.reserve(splitter->FrameCount());
    while (!splitter->Done()) {
        auto frame = splitter->NextFrame(error);
        if (!frame) return std::nullopt;
        frames.push_back(std::move(*frame));
    }
    return frames;
}

}  // namespace hv

namespace hv {

// Returns false only when zlib cannot start or the data unpacks to more than the header allows.
// Anything else, such as data without a PNG signature, a cut chunk or a broken stream, returns
// true and is left to the decoder.
bool PngDataFitsItsPicture(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
    std::uint64_t width = 0, height = 0;
    std::uint8_t depth = 8, colour = 6, interlace = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Fail(error, "zlib could not start");
    // `cap` stays 0 until a header is read, so image data that comes before IHDR fails as soon as
    // it unpacks to a byte.
    std::uint64_t inflated = 0, cap = 0;
    std::uint8_t scratch[16384];
    bool fits = true, ended = false;
    for (std::size_t at = 8; fits && !ended && at + 12 <= bytes.size();) {
        const std::uint32_t length = ReadU32(bytes.data() + at);
        if (length > bytes.size() - at - 12) break;  // a cut chunk is the decoder's to report
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        const std::uint8_t* data = bytes.data() + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            width = ReadU32(data);
            height = ReadU32(data + 4);
            depth = data[8];
            colour = data[9];
            interlace = data[12];
            // Grey and palette pictures have one value per pixel. A row is rounded up to whole
            // bytes and gains one filter byte: 10 pixels of 8-bit RGB take 30 + 1 bytes, so 4 rows
            // give a cap of 124, while 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, plus 1.
            const std::uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            const std::uint64_t rowBytes = (width * channels * depth + 7) / 8;
            // Interlaced pictures carry a filter byte per row of each of their seven passes, and each
            // pass row may round up a byte.
            cap = height * (1 + rowBytes) + (interlace ? 16 * height + 64 : 0);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The IDAT chunks form one zlib stream, so `z` carries its state from chunk to chunk
            // and only the input changes. zlib does not write to its input, which makes the
            // const_cast harmless.
            z.next_in = const_cast<Bytef*>(data);
            z.avail_in = length;
            while (z.avail_in > 0 && fits && !ended) {
                // The same buffer is refilled each time, so memory use stays fixed whatever the
                // data unpacks to.
                z.next_out = scratch;
                z.avail_out = sizeof scratch;
                const int rc = inflate(&z, Z_NO_FLUSH);
                inflated += sizeof scratch - z.avail_out;
                // Checked after each buffer, so the work stops at most 16384 bytes past the cap.
                if (inflated > cap) fits = false;
                if (rc == Z_STREAM_END)
                    ended = true;
                else if (rc != Z_OK)
                    break;  // broken data is the decoder's to report
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    // Every way out of the loop passes here, which frees zlib's state once.
    inflateEnd(&z);
    if (!fits)
        return Fail(error, "its image data unpacks to more than a " + std::to_string(width) + "x" +
                               std::to_string(height) + " picture holds");
    return true;
}

}  // namespace hv
