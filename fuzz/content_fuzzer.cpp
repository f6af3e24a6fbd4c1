// The content loader and validator on arbitrary JSON: every kind of content file, then the checks that
// look across files. Problems must come back as content issues; a crash, a hang or a sanitizer report
// is a bug.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "fuzz_quiet_log.h"

using namespace hv::content;

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What JSON can say is finite, so lanes read from it must be too: traffic steers along these values.
void CheckLaneGeometry(const MapDef& map) {
    for (const RoadDef& road : map.roads)
        for (const LaneDef& lane : road.lanes) {
            for (const glm::vec3& p : lane.curve.points)
                if (!Finite(p)) std::abort();
            for (const glm::quat& q : lane.curve.cachedDir)
                if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
                    std::abort();
        }
}

}  // namespace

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
            CheckLaneGeometry(content.maps.back());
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
