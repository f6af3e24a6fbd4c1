/*
 * Converts text to and from form-style escapes, byte by byte, so multi-byte UTF-8 characters
 * become several escapes.
 */
#include "core/save/url_escape.h"

#include <cstdint>

#include "core/save/save_error.h"

namespace hv::core {
namespace {

// "+" and "%" must stay in this list: a literal plus becomes %2b, so a bare "+" in the output can
// only mean a space.
constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() * 3 / 2);
    for (const char c : utf8) {
        const auto b = static_cast<std::uint8_t>(c);
        if (c == ' ') {
            out += '+';
        } else if (b < 0x20 || b > 0x7E || kReserved.find(c) != std::string_view::npos) {
            // The two bytes of "é", C3 and A9, come out as "%c3%a9".
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A position past the end counts as a bad digit, so "%4" at the end throws, while
            // "%4a" gives 4 and 10, which make byte 0x4A, "J".
            const int hi = i + 1 < escaped.size() ? HexValue(escaped[i + 1]) : -1;
            const int lo = i + 2 < escaped.size() ? HexValue(escaped[i + 2]) : -1;
            if (hi < 0 || lo < 0) throw SaveDecodeError("bad percent escape at offset " + std::to_string(i));
            out += static_cast<char>((hi << 4) | lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace hv::core
