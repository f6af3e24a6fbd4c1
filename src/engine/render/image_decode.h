#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/image.h"

namespace hv {

// A downloaded or cached picture, PNG or JPEG by its first bytes, as 8-bit RGBA. Pictures larger than
// `maxSide` on a side are refused before they are decoded (a hostile header cannot make us allocate
// gigabytes). Failures give nothing and a reason.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* reason,
                                 int maxSide = 4096);

}  // namespace hv
