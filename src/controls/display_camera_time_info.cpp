/*
 * Rewrites a label with the current local date and time on each update, taking the time from a
 * replaceable clock function so that a fixed time can be supplied.
 */
#include "controls/display_camera_time_info.h"

#include <chrono>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::controls {

void DisplayCameraTimeInfo::Awake() {
    if (label == nullptr) label = gameObject().GetComponent<ui::UiLabel>();
}

void DisplayCameraTimeInfo::Update() {
    if (label != nullptr && now) label->SetText(StampText(now()));
}

std::string DisplayCameraTimeInfo::StampText(core::LocalDateTime when) {
    using namespace std::chrono;
    // Rounding down to midnight splits the stamp: the day gives the date, and the remainder, never
    // negative, gives the clock.
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss clock{when - day};
    char text[32];
    // Zero padding keeps the width steady: 5 March 2024 at 07:08:09 gives "05/03/2024" above
    // "07:08:09".
    std::snprintf(text, sizeof text, "%02u/%02u/%04d\n%02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace hv::controls
