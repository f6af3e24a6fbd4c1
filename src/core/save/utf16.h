#pragma once

#include <string>
#include <string_view>

namespace hv::core {

// The scrambling works on 16-bit characters, so text moves between UTF-8 and UTF-16 around it.
// Both conversions are strict and throw SaveDecodeError: a lone surrogate cannot be written as UTF-8
// without losing it, and malformed UTF-8 is a corrupt save.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace hv::core
