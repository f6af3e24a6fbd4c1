#include "engine/core/number_text.h"

#include <cmath>

#include <fmt/format.h>

namespace hv {

std::string FormatThousands(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(value);
    // Printed from the double, so values beyond 64-bit integers still come out digit for digit.
    std::string digits = fmt::format("{:.0f}", std::fabs(rounded));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return rounded < 0 ? "-" + digits : digits;
}

}  // namespace hv
