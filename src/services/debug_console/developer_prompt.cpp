/*
 * Counts presses of a hidden button, opens a password entry and runs the command that the entry
 * unlocks. OnClick opens the entry, the overlay draws it while isEntryOpen_ is set, and its Done
 * button leads to SubmitEntry, which closes it again whatever the outcome. The press count starts
 * over at each prompt, while the count of wrong passwords lasts as long as the component.
 */
#include "services/debug_console/developer_prompt.h"

#include <glm/glm.hpp>

#include "core/save/save_data_manager.h"
#include "core/seams/ad_manager_seam.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/devtools/dev_tools.h"
#include "engine/prefs/preference_store.h"
#include "hud/messages/message_popup_manager.h"

namespace hv::debug_console {
namespace {

void Tell(std::string_view title, std::string_view body) {
    if (hud::MessagePopupManager* popups = hud::MessagePopupManager::Instance())
        popups->ShowMessage(title, body);
    else
        log::Info("{} {}", title, body);
}

}  // namespace

void DeveloperPrompt::Awake() {
    overlay_ = DevTools::AddOverlay([this](DevGui& gui) {
        if (isEntryOpen_) DrawEntry(gui);
    });
}

void DeveloperPrompt::OnDestroy() {
    if (overlay_ != 0) DevTools::Remove(overlay_);
    overlay_ = 0;
}

void DeveloperPrompt::OnClick() {
    // The twentieth press gets through and resets the count, so another prompt, or another
    // refusal, takes twenty more.
    if (++totalTaps_ < kTapsToPrompt) return;
    totalTaps_ = 0;
    // Three wrong entries still leave the prompt usable (3 > 3 is false); the fourth makes the
    // count 4, and from then on it refuses.
    if (passwordAttempts_ > kPasswordAttemptsPerSession) {
        Tell("Too many incorrect passwords!",
             "Bruteforce prevention activated! Restart the app to try again");
        return;
    }
    entry_.clear();
    isEntryOpen_ = true;
}

void DeveloperPrompt::SubmitEntry(std::string_view entry) {
    if (!isEntryOpen_) return;  // only an entry the prompt asked for counts
    isEntryOpen_ = false;
    entry_.clear();
    switch (passwords_.Check(entry)) {
        case DeveloperCommand::TestSuite:
            RunTestSuite();
            break;
        case DeveloperCommand::FreshStart:
            FreshStart();
            break;
        case DeveloperCommand::None:
            // A right password does not reset this count, and an empty entry counts as wrong,
            // since Check answers None for it.
            ++passwordAttempts_;
            log::Info("Developer prompt: wrong password ({} this run)", passwordAttempts_);
            break;
    }
}

void DeveloperPrompt::RunTestSuite() {
    if (core::AdManagerSeam* ads = core::AdManagerSeam::Instance()) ads->DestroyBanners(true);
    Tell("Test Suite Opened?",
         "If the test suite didn't open this is either not a development build or you aren't using a device "
         "configured as a test device!");
}

void DeveloperPrompt::FreshStart() {
    if (core::SaveDataManager* save = core::SaveDataManager::Instance()) save->DeleteSaveData();
    if (PreferenceStore* prefs = PreferenceStore::Instance()) {
        prefs->DeleteAll();
        // Saves the emptied store at once, before either path below can quit the app.
        prefs->Save();
    }
    const std::string_view body = "The app will now close and next launch will act like a fresh launch";
    // With a popup manager, quitting waits for the popup's button so the player can read the
    // message; without one the app quits straight away.
    if (hud::MessagePopupManager* popups = hud::MessagePopupManager::Instance())
        popups->ShowMessage(
            "", body, [] { Application::Quit(); }, "Close app");
    else
        Application::Quit();
}

void DeveloperPrompt::DrawEntry(DevGui& gui) {
    const glm::vec2 screen = gui.ScreenSize();
    // Centred horizontally: on a screen 1920 wide the box runs from 700 to 1220.
    const glm::vec4 box{screen.x * 0.5f - 260.0f, screen.y * 0.4f, 520.0f, 120.0f};
    gui.Box(box, {0.05f, 0.07f, 0.1f, 0.92f});
    gui.Label({box.x + 16.0f, box.y + 14.0f}, "Enter developer mode password..", {1, 1, 1, 0.8f}, 22.0f);
    const bool done = gui.ScreenButton({box.x + 16.0f, box.y + 64.0f, 100.0f, 40.0f}, "Done");
    gui.SameLine();
    gui.InputText("##developer password", entry_);
    // Handled after the text field has been drawn, so typing that arrives in the same frame is
    // included.
    if (done) {
        // SubmitEntry clears entry_ before it checks the password, so a view of entry_ itself
        // would lose its text; the copy keeps it.
        const std::string typed = entry_;
        SubmitEntry(typed);
    }
}

}  // namespace hv::debug_console
