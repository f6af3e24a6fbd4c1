/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time. Encoding looks
 * characters up by six-bit value, and decoding uses the inverse table, built from the same
 * alphabet at compile time so the two cannot disagree. Text that breaks the rules ends in an
 * exception, not a partial result.
 */
#include "core/save/base64.h"

#include <array>

#include "core/save/save_error.h"

namespace hv::core {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    // Zero is the value of 'A', so unused entries need -1 to stand apart.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" make 0x4D616E, whose six-bit pieces 19, 22, 5 and 46 give "TWFu".
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and "==", two give three characters and "=".
    if (rest > 0) {
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw SaveDecodeError("Base64 text length " + std::to_string(text.size()) +
                              " is not a multiple of 4");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                values[j] = 0;
                ++padding;
                continue;
            }
            // After a '=' no ordinary character may follow, so "QQ=Q" throws. A misplaced '=' is
            // refused here too, as it is not in the alphabet.
            if (padding > 0 || kReverse[static_cast<unsigned char>(c)] < 0)
                throw SaveDecodeError("invalid Base64 character at offset " + std::to_string(i + j));
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): -1 marks a foreign character, refused above
            values[j] = kReverse[static_cast<unsigned char>(c)];
        }
        const std::uint32_t v = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // Each '=' drops one byte: "TQ==" yields only 77.
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace hv::core
