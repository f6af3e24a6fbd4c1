/*
 * Checks the arguments, reads matching records from the recorder's file in the data folder and
 * prints them as tab-separated lines. Records go to `out` and complaints to `err`, so the output
 * can be piped. The result is the exit code: 0 for success, 1 when reading fails, 2 for wrong
 * usage.
 */
#include "app/analytics_command.h"

#include <charconv>
#include <optional>

#include "engine/analytics/analytics_recorder.h"

namespace hv::app {
namespace {

constexpr const char* kUsage = "usage: haulvane [--data-dir DIR] analytics list [--tail N] [--event NAME]\n";

}  // namespace

int RunAnalyticsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << kUsage;
        return 0;
    }
    if (args.empty() || args[0] != "list") {
        err << kUsage;
        return 2;
    }
    // Stays 0 when no --tail is given, which is why a typed 0 is refused below.
    std::size_t tail = 0;
    std::optional<std::string> event;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options come in pairs, so a last argument standing alone is an error even when its name
        // is known.
        if (i + 1 >= args.size() || (a != "--tail" && a != "--event")) {
            err << "haulvane analytics list: "
                << (i + 1 >= args.size() && (a == "--tail" || a == "--event")
                        ? a + " needs a value"
                        : "unknown argument \"" + a + "\"")
                << "\n"
                << kUsage;
            return 2;
        }
        // Steps over the value, whatever it looks like; a repeated option replaces the earlier
        // one.
        const std::string& value = args[++i];
        if (a == "--event") {
            event = value;
            continue;
        }
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), tail);
        // The whole text must be the number: "12x" stops early and "-5" does not parse as
        // unsigned.
        if (ec != std::errc() || end != value.data() + value.size() || tail == 0) {
            err << "haulvane analytics list: --tail needs a whole number above 0, got \"" << value << "\"\n"
                << kUsage;
            return 2;
        }
    }
    const std::filesystem::path file = dataDir / analytics::AnalyticsRecorder::kFileName;
    std::string error;
    const std::vector<analytics::AnalyticsRecord> records =
        analytics::AnalyticsRecorder::Read(file, tail, event, error);
    if (!error.empty()) {
        err << "haulvane analytics list: " << error << "\n";
        return 1;
    }
    if (records.empty() && error.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) err << "nothing recorded yet (no " << file.string() << ")\n";
    }
    for (const analytics::AnalyticsRecord& r : records) {
        out << r.id << '\t' << r.time << '\t' << r.kind << '\t' << r.name;
        // Empty details drop the fifth column, so such lines have four.
        if (r.details != "{}") out << '\t' << r.details;
        out << '\n';
    }
    return 0;
}

}  // namespace hv::app
