#pragma once
// The centred in-game notices: each as `message "Text" 3s fade 1s forced icon`, and their texts.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/seams/ingame_message_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeIngameMessages : public core::IngameMessageManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void ShowIngameMessage(std::string_view text, float seconds, float fade, bool forced,
                           std::string_view icon) override {
        shown.emplace_back(text);
        lastIcon = icon;
        Note(fmt::format("message \"{}\" {}s fade {}s{} {}", text, seconds, fade, forced ? " forced" : "",
                         icon));
    }
    int Shown(std::string_view text) const {
        int n = 0;
        for (const std::string& s : shown) n += s == text;
        return n;
    }

    std::vector<std::string> shown;
    std::string lastIcon;
};

}  // namespace hv::test
