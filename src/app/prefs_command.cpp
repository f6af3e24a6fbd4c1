#include "app/prefs_command.h"

#include <optional>

#include "core/save/save_record_json.h"
#include "engine/core/application.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs_cli.h"
#include "engine/prefs/prefs_database_file.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace hv::app {
namespace {

// None: help, no store needed. Existing: reads a profile or removes from it, so a missing profile
// stays missing. Write: may create the profile.
enum class Access { None, Existing, Write };

// What the words ask of the store, judged before it is opened: a typo must neither create a profile
// nor touch one. Nothing means the words can never be a valid command; RunPrefsCommand then prints
// why and the usage without any store behind it.
std::optional<Access> StoreAccessFor(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return Access::None;
    if (command == "list") return args.size() == 1 ? std::optional(Access::Existing) : std::nullopt;
    if (command == "get" || command == "decode" || command == "delete")
        return args.size() == 2 ? std::optional(Access::Existing) : std::nullopt;
    if (command == "set") {
        // [--int|--float|--string] KEY VALUE; "--" ends the flags, so a value may start with "--".
        std::size_t operands = 0;
        std::string type;
        bool flagsDone = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (!flagsDone && a == "--") {
                flagsDone = true;
            } else if (!flagsDone && a.size() > 2 && a.rfind("--", 0) == 0) {
                if (a != "--int" && a != "--float" && a != "--string") return std::nullopt;
                if (!type.empty() && type != a) return std::nullopt;
                type = a;
            } else {
                ++operands;
            }
        }
        return operands == 2 ? std::optional(Access::Write) : std::nullopt;
    }
    return std::nullopt;
}

int Decode(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
           std::ostream& err) {
    // The saved records are encoded; decode shows their fields as JSON.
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

int Run(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args[0] == "decode") return Decode(store, args, out, err);
    return RunPrefsCommand(store, args, out, err);
}

}  // namespace

int RunPrefsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err) {
    const std::optional<Access> access = StoreAccessFor(args);
    if (!access || *access == Access::None) {
        if (!args.empty() && args[0] == "decode") {
            err << "usage: haulvane prefs decode SavedData_Settings|SavedData_Analytics\n";
            return 2;
        }
        // Usage and help need no store.
        MemoryPreferenceStore none;
        return RunPrefsCommand(none, args, out, err);
    }
    // A profile that does not exist is shown as empty rather than created.
    std::error_code ec;
    if (*access == Access::Existing && !std::filesystem::exists(dataDir / kPrefsFileName, ec)) {
        MemoryPreferenceStore empty;
        return Run(empty, args, out, err);
    }
    SqlitePreferenceStore store(dataDir);
    return Run(store, args, out, err);
}

}  // namespace hv::app
