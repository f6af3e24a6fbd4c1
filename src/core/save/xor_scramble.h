#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hv::core {

// Which characters of a text of `length` 16-bit characters get scrambled: every `stride`-th one,
// starting at the first, `count` of them. Texts shorter than the iteration limit are scrambled whole.
struct ScrambleSpan {
    std::size_t stride = 1;
    std::size_t count = 0;
};
ScrambleSpan ComputeScrambleSpan(std::size_t length, int iterationLimit);

// XORs the chosen characters with the repeating key, in place. Applying it twice restores the text.
// The key must not be empty and the limit must be at least 1 (SaveCodecSettings guarantees both).
void XorScramble(std::u16string& text, std::u16string_view key, int iterationLimit);

}  // namespace hv::core
