#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hv::content {

// One problem found in a content file: which file, where in it (a JSON path such as
// "roads[3].lanes[1].joints[0]") and what is wrong.
struct ContentIssue {
    std::string file;
    std::string path;
    std::string message;
};

class ContentIssues {
public:
    void Add(std::string file, std::string path, std::string message);
    const std::vector<ContentIssue>& all() const { return issues_; }
    bool empty() const { return issues_.empty(); }
    std::size_t size() const { return issues_.size(); }
    // True when some issue's message contains `text` (and its path contains `path`, when given).
    bool Contains(const std::string& text, const std::string& path = {}) const;
    void Print(std::ostream& out) const;

private:
    std::vector<ContentIssue> issues_;
};

}  // namespace hv::content
