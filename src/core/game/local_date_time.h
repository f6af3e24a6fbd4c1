#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hv::core {

// A wall-clock date and time on the player's local clock, to the second.
using LocalDateTime = std::chrono::local_seconds;

// 0001-01-01 00:00:00, what an empty gift record reads as.
LocalDateTime MinimumDateTime();
LocalDateTime LocalNow();

// The stored text form: "MM/dd/yyyy HH:mm:ss" (month first, 24-hour clock), the same on every device
// so a save reads back whatever the player's language.
std::string FormatDateTime(LocalDateTime value);
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

}  // namespace hv::core
