#pragma once

#include <string>

namespace hv {

// A whole number with thousands separators, as the interface shows cash and pay:
// 1234567.6 -> "1,234,568" (halves away from zero). A value that is not a number, or infinite, reads
// "0" rather than garbage.
std::string FormatThousands(double value);

}  // namespace hv
