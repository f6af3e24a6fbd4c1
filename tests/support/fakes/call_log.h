#pragma once
// What a fake manager was asked, one line per call in the words of the game's actions ("screen Pause",
// "unlink", "show banner 0"). Fakes given one shared log write into it together, so a test can check
// the order of calls across managers; a fake without one keeps its own.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace hv::test {

using Calls = std::vector<std::string>;

class CallLog {
public:
    CallLog() : calls_(&own_) {}
    explicit CallLog(Calls& shared) : calls_(&shared) {}
    // The log may be shared: a copy would write into the wrong one.
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    const Calls& calls() const { return *calls_; }
    void ClearCalls() { calls_->clear(); }
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(calls_->begin(), calls_->end(), line));
    }

protected:
    void Note(std::string line) const { calls_->push_back(std::move(line)); }
    // The newest line, for a call that refines what another call just noted.
    std::string* LastLine() const { return calls_->empty() ? nullptr : &calls_->back(); }

private:
    Calls own_;
    Calls* calls_;
};

}  // namespace hv::test
