#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hv::services {

// The kinds of text the analytics service limits, each with its own length; names also lose their dots.
enum class FormatType {
    EventName = 0,
    EventParameterName = 1,
    EventParameterValue = 2,
    UserPropertyName = 3,
    UserPropertyValue = 4,
};

std::size_t MaximumLength(FormatType type);

// Spaces and brackets become "_", letters lower case (ASCII only, whatever the locale), dots "_" except
// in values, then cut to the kind's length. Empty stays empty.
std::string FixFormatting(std::string_view input, FormatType type);

// The event names the service keeps for itself. Only checked when `checking` (the debug switch): a
// reserved name then logs an error and is refused; otherwise everything goes through.
bool IsReservedName(std::string_view name, bool checking);

}  // namespace hv::services
