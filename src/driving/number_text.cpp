/*
 * Turns a coin amount into grouped text, with "0" for infinities and NaN.
 */
#include "driving/number_text.h"

#include <cmath>

#include <fmt/format.h>

namespace hv::driving {

std::string CoinsText(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(value);
    std::string digits = fmt::format("{:.0f}", std::fabs(rounded));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    // Testing the rounded value makes -0.4 print as "0", not "-0".
    return rounded < 0 ? "-" + digits : digits;
}

}  // namespace hv::driving
