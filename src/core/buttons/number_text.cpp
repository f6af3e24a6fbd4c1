/*
 * Formats a rounded number with comma separators.
 */
#include "core/buttons/number_text.h"

#include <cmath>
#include <cstdint>

namespace hv::core {

std::string FormatThousands(double value) {
    const double rounded = std::round(value);
    const bool negative = rounded < 0.0;
    std::string digits = std::to_string(static_cast<std::int64_t>(std::abs(rounded)));
    // Working from the right keeps later positions valid: 1234567 gets commas at 4, then 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return negative ? "-" + digits : digits;
}

}  // namespace hv::core
