#pragma once

#include <array>
#include <string_view>

#include "core/seams/sound_manager_seam.h"

namespace hv::hud {

// File stem of each sound in the sound folder, in SoundList order.
inline constexpr std::array<std::string_view, core::kSoundCount> kSoundFileNames = {
    "explosion1", "explosion2", "missile_launch",    "water_splash",      "bullet_fire", "siren_stinger",
    "siren_wail", "siren_yelp", "out_of_ammo_click", "notification_beep", "menu_music",  "nitro_initial",
    "wing_out",   "wing_in",    "normal_beep",       "rush_beep",         "explosion",
};

}  // namespace hv::hud
