// The content loader and validator on arbitrary JSON: every kind of content file, then the checks that
// look across files. Problems must come back as content issues; a crash, a hang or a sanitizer report
// is a bug.
#include <cstdint>
#include <string>

#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "fuzz_quiet_log.h"

using namespace hv::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hv::fuzz::QuietLog();
    if (size == 0) return 0;
    // The first byte picks the file kind, so one corpus reaches every loader.
    const int kind = data[0] % 6;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ContentIssues issues;
    const auto root = ParseContent(text, "fuzz.json", issues);
    if (!root) return 0;
    LoadedContent content;
    switch (kind) {
        case 0:
            content.maps.push_back(LoadMap(*root, "fuzz.json", issues));
            break;
        case 1:
            LoadTrucks(*root, "fuzz.json", issues, content);
            break;
        case 2:
            LoadTrailers(*root, "fuzz.json", issues, content);
            break;
        case 3:
            LoadTrafficCars(*root, "fuzz.json", issues, content);
            break;
        case 4:
            LoadMissions(*root, "fuzz.json", issues, content);
            break;
        default:
            LoadPhysicsLayers(*root, "fuzz.json", issues, content);
            break;
    }
    // The game validates only what loaded cleanly; the check command validates whatever loaded.
    ValidateContent(content, issues);
    return 0;
}
