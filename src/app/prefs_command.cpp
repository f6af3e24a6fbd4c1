#include "app/prefs_command.h"

#include "engine/prefs/prefs_cli.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace hv::app {

int RunPrefsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err) {
    SqlitePreferenceStore store(dataDir);
    return RunPrefsCommand(store, args, out, err);
}

}  // namespace hv::app
