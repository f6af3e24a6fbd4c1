#include "app/prefs_command.h"

#include "core/save/save_record_json.h"
#include "engine/core/application.h"
#include "engine/prefs/prefs_cli.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace hv::app {

int RunPrefsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err) {
    SqlitePreferenceStore store(dataDir);
    if (!args.empty() && args[0] == "decode") {
        // The saved records are encoded; decode shows their fields as JSON.
        if (args.size() != 2) {
            err << "usage: haulvane prefs decode SavedData_Settings|SavedData_Analytics\n";
            return 2;
        }
        core::SetSaveCodecContentDirectory(Application::contentPath);
        std::string error;
        auto json = core::DecodeSavedRecordAsJson(store, args[1], &error);
        if (!json) {
            err << "haulvane prefs decode: " << error << "\n";
            return 1;
        }
        out << *json << "\n";
        return 0;
    }
    return RunPrefsCommand(store, args, out, err);
}

}  // namespace hv::app
