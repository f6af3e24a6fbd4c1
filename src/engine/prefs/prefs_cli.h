#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace hv {

// `haulvane prefs ...` on a store; `args` are the words after "prefs". Exit codes: 0 done, 1 no such
// key, 2 bad arguments (usage goes to `err`), 3 the change could not be saved.
//   list                      every key as "KEY<TAB>TYPE<TAB>VALUE", sorted; text is escaped (\n, \t, \\)
//   get KEY                   the value as stored
//   set [--int|--float|--string] KEY VALUE
//   delete KEY
int RunPrefsCommand(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace hv
