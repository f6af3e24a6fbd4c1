/*
 * Reads the picture's header first, to turn away unknown formats and sizes over the limit, then
 * sends PNG data to DecodePng and the rest to stb_image. Both routes end in an 8-bit RGBA Image.
 */
#include "engine/render/image_decode.h"

#include <stb_image.h>

#include <cstring>

namespace hv {

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* reason, int maxSide) {
    auto fail = [&](std::string why) -> std::optional<Image> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // The lower bound covers the four-byte signature compare below; the upper one keeps the length
    // within the int that stb takes.
    if (bytes.size() < 8 || bytes.size() > 0x7fffffff) return fail("not a picture (size)");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return fail("not a PNG or JPEG picture");
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return fail("picture size " + std::to_string(w) + "x" + std::to_string(h) + " is outside the limits");
    static constexpr std::uint8_t kPng[4] = {137, 80, 78, 71};
    if (std::memcmp(bytes.data(), kPng, 4) == 0) {
        // libpng checks every chunk's CRC and the zlib stream; stb would accept some broken files.
        auto png = DecodePng(bytes);
        if (!png) return fail("the PNG data does not decode");
        return png;
    }
    // The last argument asks for four channels whatever the file holds, so the buffer matches the
    // Image it is copied into.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("the picture does not decode: ") + stbi_failure_reason());
    Image image(w, h);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace hv
