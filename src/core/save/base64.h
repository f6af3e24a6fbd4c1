#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv::core {

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: the length must be a multiple of four, padding only at the end, no other characters.
// Throws SaveDecodeError.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace hv::core
