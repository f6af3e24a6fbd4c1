#pragma once

#include <string>
#include <string_view>

namespace hv::houseads {

// The names of house-ad files in the data folder. A downloaded picture is "IAS_" + its catalogue file
// name (IAS_1a.png, IAS_1b_animated.png); the frames rebuilt from an animated one are that name without
// its extension + "_frame_" + n + ".png", n from 1.
inline constexpr std::string_view kCachePrefix = "IAS_";

inline std::string StemOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

inline std::string FrameFileName(std::string_view cacheFileName, int frameNumber) {
    return StemOf(cacheFileName) + "_frame_" + std::to_string(frameNumber) + ".png";
}

}  // namespace hv::houseads
