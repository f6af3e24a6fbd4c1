#pragma once

#include <string_view>

#include "engine/audio/audio.h"

namespace hv {

// Loads <content>/sounds/<stem>.wav into `device`. Returns 0, with a logged error naming the file, when it
// is missing or unreadable; with no content folder set (tools, tests) it returns 0 quietly.
AudioClipId LoadContentSound(AudioDevice& device, std::string_view stem);

}  // namespace hv
