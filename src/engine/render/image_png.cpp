/*
 * Converts between PNG bytes and Image through libpng's simplified API. LoadPng reads a file and
 * passes its bytes to DecodePng; SavePng gets its bytes from EncodePng and writes them out.
 * Failures come back as an empty optional or false.
 */
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/render/image.h"

namespace hv {

// Swaps rows from both ends through one spare row. With 5 rows, 0 and 4 swap, then 1 and 3, and
// the middle row stays.
void Image::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + y * row;
        std::uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes) {
    // The simplified libpng API converts every colour type and depth for us and reports errors in
    // `message` instead of longjmp-ing through our frames.
    png_image png;
    // libpng expects a zeroed struct with the version set; the begin call then fills in the width
    // and height.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        log::Warn("PNG decode failed: {}", png.message);
        return std::nullopt;
    }
    // Set after the header is read, this requests four bytes per pixel, which is what the Image
    // buffer is sized for.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        log::Warn("PNG decode failed: {}", png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> LoadPng(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileText(file);
    if (!bytes) {
        log::Warn("PNG not found: {}", file.string());
        return std::nullopt;
    }
    auto image = DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    // DecodePng has logged the cause already; this adds which file it was.
    if (!image) log::Warn("PNG unreadable: {}", file.string());
    return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, PngPacking packing) {
    // A buffer shorter than the dimensions claim would make libpng read past its end.
    if (image.IsEmpty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return std::nullopt;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (packing == PngPacking::Fast) png.flags |= PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed. The format and packing flag are
    // set before it, since they affect that size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        log::Warn("PNG encode failed: {}", png.message);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        log::Warn("PNG encode failed: {}", png.message);
        return std::nullopt;
    }
    // The second call updates size to the bytes written, so trim to that.
    out.resize(size);
    return out;
}

bool SavePng(const std::filesystem::path& file, const Image& image, PngPacking packing) {
    auto bytes = EncodePng(image, packing);
    if (!bytes) return false;
    // The folder must exist already: a mistyped path should fail, not scatter folders around the disk.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    // The error_code overload does not throw; a folder that cannot be queried counts as missing.
    if (!std::filesystem::is_directory(folder, ec)) {
        log::Error("Cannot write {}: the folder {} does not exist", file.string(), folder.string());
        return false;
    }
    // Written beside the target and renamed over it, so a failed write never leaves half a picture
    // in place of an older one.
    std::string reason;
    if (!WriteFileAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &reason)) {
        log::Error("Cannot write {}: {}", file.string(), reason);
        return false;
    }
    return true;
}

}  // namespace hv
