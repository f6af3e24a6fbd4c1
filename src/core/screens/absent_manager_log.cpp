/*
 * Keeps a process-wide set of "manager::action" keys, so an action skipped repeatedly is logged
 * once.
 */
#include "core/screens/absent_manager_log.h"

#include <set>
#include <string>

#include "engine/core/log.h"

namespace hv::core {
namespace {

std::set<std::string>& Logged() {
    static std::set<std::string> logged;
    return logged;
}

}  // namespace

bool NoteAbsent(std::string_view manager, std::string_view action) {
    std::string key = std::string(manager) + "::" + std::string(action);
    // insert reports true in second only for a key not seen before.
    if (Logged().insert(std::move(key)).second)
        log::Info("{} is not in the scene; '{}' is skipped until it is", manager, action);
    return true;
}

void ResetAbsentLog() {
    Logged().clear();
}

}  // namespace hv::core
