/*
 * Collects problems and searches or prints them in the order they were added, so the order of the
 * Add calls is the order a reader sees.
 */
#include "core/content/content_issues.h"

namespace hv::content {

void ContentIssues::Add(std::string file, std::string path, std::string message) {
    issues_.push_back({std::move(file), std::move(path), std::move(message)});
}

bool ContentIssues::Contains(const std::string& text, const std::string& path) const {
    for (const auto& i : issues_)
        if (i.message.find(text) != std::string::npos &&
            (path.empty() || i.path.find(path) != std::string::npos))
            return true;
    return false;
}

void ContentIssues::Print(std::ostream& out) const {
    // An issue about a whole file has no path and prints as "manifest.json: $: message".
    for (const auto& i : issues_)
        out << i.file << ": " << (i.path.empty() ? "$" : i.path) << ": " << i.message << '\n';
}

}  // namespace hv::content
