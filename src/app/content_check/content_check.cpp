/*
 * Lets the loader, the validator and the run-time file checks append to one issue list, so a
 * single run reports problems from all three, then derives the summary line and the exit code from
 * whether that list is empty.
 */
#include "app/content_check/content_check.h"

#include "app/content_check/runtime_files_check.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"

namespace hv {

int RunContentCheck(const std::filesystem::path& contentDir, std::ostream& out) {
    content::ContentIssues issues;
    const content::LoadedContent loaded = content::LoadContent(contentDir, issues);
    content::ValidateContent(loaded, issues);
    content::CheckRunTimeFiles(contentDir, issues);
    issues.Print(out);
    // Lanes are nested in roads within maps, so they are summed here; the other totals are
    // container sizes.
    std::size_t lanes = 0;
    for (const auto& m : loaded.maps)
        for (const auto& r : m.roads) lanes += r.lanes.size();
    out << (issues.empty() ? "content OK: " : "content INVALID: ") << issues.size() << " problem(s); "
        << loaded.maps.size() << " maps, " << lanes << " lanes, " << loaded.trucks.size() << " trucks, "
        << loaded.trailers.size() << " trailers, " << loaded.trafficCars.size() << " car models\n";
    return issues.empty() ? 0 : 1;
}

}  // namespace hv
