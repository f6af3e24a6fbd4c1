#pragma once

#include <string>

namespace hv::driving {

// Whole coins with thousands separators ("N0"): 1234567.6 -> "1,234,568", halves away from zero.
std::string CoinsText(double value);

}  // namespace hv::driving
