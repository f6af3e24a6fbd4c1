/*
 * Reads the device's local clock and converts local times to and from one fixed 19-character text.
 * The values carry no time zone, only what the clock showed. For years 1 to 9999, ParseDateTime
 * gives back the value FormatDateTime was given.
 */
#include "core/game/local_date_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace hv::core {

using namespace std::chrono;

LocalDateTime MinimumDateTime() {
    return local_days{year{1} / January / 1};
}

LocalDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string FormatDateTime(LocalDateTime value) {
    // floor goes to the earlier day, so the time left over is not negative before 1970 either.
    const local_days day = floor<days>(value);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{value - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // A field counts only if the number uses up its whole width, so "1 " is refused.
    const auto number = [&](std::size_t at, std::size_t length, int& out) {
        const auto r = std::from_chars(text.data() + at, text.data() + at + length, out);
        return r.ec == std::errc{} && r.ptr == text.data() + at + length;
    };
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    if (!number(0, 2, mo) || !number(3, 2, d) || !number(6, 4, y) || !number(11, 2, h) ||
        !number(14, 2, mi) || !number(17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 02/30; year 0 is valid to chrono and needs its own test.
    if (!ymd.ok() || y < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace hv::core
