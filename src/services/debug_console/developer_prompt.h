#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "services/debug_console/developer_passwords.h"

namespace hv {
class DevGui;
}

namespace hv::debug_console {

// The developer-mode prompt on a hidden button: after 20 presses it asks for a developer password
// (drawn by the developer interface; typed entries are never logged). A right one runs its command, a
// wrong one counts; after more than three wrong ones in a run the prompt refuses until a restart.
class DeveloperPrompt : public Component {
public:
    static constexpr int kTapsToPrompt = 20;
    static constexpr int kPasswordAttemptsPerSession = 3;

    void Configure(DeveloperPasswords passwords) { passwords_ = std::move(passwords); }
    void Awake() override;
    void OnDestroy() override;

    // The hidden button's press.
    void OnClick();
    // The entry as typed when the player confirms it.
    void SubmitEntry(std::string_view entry);

    bool isEntryOpen() const { return isEntryOpen_; }
    int totalTaps() const { return totalTaps_; }
    int passwordAttempts() const { return passwordAttempts_; }

private:
    void DrawEntry(DevGui& gui);
    void RunTestSuite();
    void FreshStart();

    DeveloperPasswords passwords_;
    std::string entry_;
    int totalTaps_ = 0;
    int passwordAttempts_ = 0;
    bool isEntryOpen_ = false;
    int overlay_ = 0;
};

}  // namespace hv::debug_console
