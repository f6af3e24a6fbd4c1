#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hv {

// An 8-bit RGBA picture, rows top to bottom (what TextureRegistry::Create takes).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    // Turns the rows over (GPU read-backs come bottom row first).
    void FlipVertically();
};

// PNG through libpng. Any PNG colour type and bit depth is expanded to 8-bit RGBA. Failures log a warning
// and return nothing (or false).
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);
std::optional<Image> LoadPng(const std::filesystem::path& file);
// Compact for pictures kept for good (screenshots); fast for caches rebuilt from a source (about a
// quarter of the time for somewhat larger files).
enum class PngPacking { Compact, Fast };
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image,
                                                   PngPacking packing = PngPacking::Compact);
bool SavePng(const std::filesystem::path& file, const Image& image, PngPacking packing = PngPacking::Compact);

}  // namespace hv
