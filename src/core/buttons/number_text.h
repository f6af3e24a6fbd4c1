#pragma once

#include <string>

namespace hv::core {

// Whole number with thousands separators: 1234567.8 -> "1,234,568" (rounded half away from zero).
std::string FormatThousands(double value);

}  // namespace hv::core
