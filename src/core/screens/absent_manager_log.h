#pragma once

#include <string_view>

namespace hv::core {

// Logs, once per manager and action for the whole run, that an action was skipped because its manager
// is not in the scene. Returns true so call sites can write `if (!m) return NoteAbsent(...)`.
bool NoteAbsent(std::string_view manager, std::string_view action);
// Forgets what was logged (tests).
void ResetAbsentLog();

}  // namespace hv::core
