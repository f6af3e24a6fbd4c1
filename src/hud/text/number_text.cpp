/*
 * Turns numbers into display text and rounded integers. Both text functions answer "0" for NaN and
 * infinity; RoundHalfEven has no such check and needs a finite value that fits a long long.
 */
#include "hud/text/number_text.h"

#include <charconv>
#include <cmath>

namespace hv::hud {

std::string GroupedWhole(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(value);
    // Taken after rounding, so -0.4 becomes -0.0, which is not below zero, and prints "0" without
    // a minus.
    const bool negative = rounded < 0.0;
    std::string digits = std::to_string(static_cast<unsigned long long>(std::fabs(rounded)));
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in when the digits still to come are a multiple of three: "12346" gets one
        // only at i = 2.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string GeneralNumber(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

long long RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    long long n = static_cast<long long>(floor);
    // floor goes downwards for negatives too: -2.5 gives n = -3 and diff 0.5, and the odd -3 steps
    // up to -2.
    if (diff > 0.5 || (diff == 0.5 && (n % 2 != 0))) ++n;
    return n;
}

}  // namespace hv::hud
