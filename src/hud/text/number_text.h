#pragma once

#include <string>

namespace hv::hud {

// Whole number with thousands separators, rounded half away from zero: 12345.6 -> "12,346".
std::string GroupedWhole(double value);
// The shortest text that reads back as the same float, without exponent: 12.5f -> "12.5".
std::string GeneralNumber(float value);
// Nearest integer with halves going to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
long long RoundHalfEven(double value);

}  // namespace hv::hud
