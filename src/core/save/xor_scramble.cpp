/*
 * Picks evenly spaced characters and XORs them with the key.
 */
#include "core/save/xor_scramble.h"

#include <algorithm>

namespace hv::core {

ScrambleSpan ComputeScrambleSpan(std::size_t length, int iterationLimit) {
    const auto limit = static_cast<std::size_t>(std::max(iterationLimit, 1));
    ScrambleSpan span;
    // With length 250 and limit 100 the stride is 2 and the count 125, so the count may exceed the
    // limit.
    span.stride = length < limit ? 1 : length / limit;
    span.count = length / span.stride;
    return span;
}

void XorScramble(std::u16string& text, std::u16string_view key, int iterationLimit) {
    if (key.empty()) return;
    const ScrambleSpan span = ComputeScrambleSpan(text.size(), iterationLimit);
    for (std::size_t j = 0; j < span.count; ++j) {
        const std::size_t i = j * span.stride;
        // The key follows the text position i, not the step j.
        text[i] = static_cast<char16_t>(text[i] ^ key[i % key.size()]);
    }
}

}  // namespace hv::core
