/*
 * Provides fakes for ads, analytics, controller input and popups in screen tests. The two
 * recording classes append lines to a vector that the test owns; given the same vector, they leave
 * one log that shows the order of calls across both. The controller and popup fakes hold plain
 * public fields that a test sets before a frame or reads after a call.
 */
#pragma once

#include <string>
#include <vector>

#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/analytics_manager_screens_seam.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/message_popup_manager_seam.h"

namespace hv::test {

// Ad and analytics stand-ins that note each call as one line, e.g. "banner bottom" or "screen Pause".
class RecordingAds : public core::AdManagerSeam, public core::AdManagerScreensSeam {
public:
    // Keeps a reference, not a copy, so the vector must outlive this object.
    explicit RecordingAds(std::vector<std::string>& log) : log_(log) {}
    bool isGrantedPersonalisation() const override { return granted; }
    bool bannerWantedVisible(int) const override { return false; }
    void ShowBannerAd(int slot, bool) override { log_.push_back("show banner " + std::to_string(slot)); }
    void HideBannerAd(bool isOverlay) override {
        log_.push_back(isOverlay ? "hide banner overlay" : "hide banner");
    }
    void DestroyBanners(bool) override {}
    void SetAdsDisabled(bool) override {}
    void LoadInterstitialAd(bool, bool) override {}
    void CancelInterstitialAd() override {}
    bool intIsReady(int) const override { return false; }
    bool intIsLoading(int) const override { return false; }
    bool intWantedVisible(int) const override { return false; }
    void LoadRewardedAd(bool) override {}
    void LoadRewardedInterstitialAd(bool) override {}
    // Any position other than Top is logged as bottom; the other arguments leave no trace.
    void LoadBannerAd(core::BannerSizeType, core::BannerPosition position, bool, int) override {
        log_.push_back(position == core::BannerPosition::Top ? "banner top" : "banner bottom");
    }
    void ShowInterstitialAd(bool waitScreen, int) override {
        log_.push_back(waitScreen ? "interstitial with wait screen" : "interstitial");
    }
    // Writes to the log and leaves granted as it was, so a test that needs the new answer sets the
    // field itself.
    void SetPersonalisationGranted(bool g) override { log_.push_back(g ? "grant stored" : "grant cleared"); }

    bool granted = false;

private:
    std::vector<std::string>& log_;
};

class RecordingAnalytics : public core::AnalyticsManagerScreensSeam {
public:
    explicit RecordingAnalytics(std::vector<std::string>& log) : log_(log) {}
    void LogScreen(std::string_view name) override { log_.push_back("screen " + std::string(name)); }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        log_.push_back("property " + std::string(name) + "=" + std::string(value));
    }
    void LogEvent(std::string_view category, std::string_view value) override {
        log_.push_back("event " + std::string(category) + " " + std::string(value));
    }

private:
    std::vector<std::string>& log_;
};

// A controller whose navigation and confirm the test sets for the next frame.
class ScriptedController : public core::InputManagerScreensSeam {
public:
    bool IsControllerAvailable() const override { return available; }
    // Reading resets the value, so one setting serves a single query and a second caller in the
    // same frame gets 0.
    float GetMenuNavigation() override { return std::exchange(navigation, 0.0f); }
    bool GetMenuConfirm() override { return std::exchange(confirm, false); }
    std::string MainControllerName() const override { return name; }
    void ShowKeyboardHelpPopup() override { ++keyboardHelpShown; }

    bool available = true;
    float navigation = 0.0f;
    bool confirm = false;
    std::string name = "xbox wireless controller";
    int keyboardHelpShown = 0;
};

class FakePopup : public core::MessagePopupManagerSeam {
public:
    bool IsPopupVisible() const override { return visible; }
    // A question is told from a message by its no callback, so one shown with that callback empty
    // counts as a message.
    bool IsQuestion() const override { return visible && static_cast<bool>(no); }
    void ShowMessage(std::string_view t, std::string_view b) override {
        visible = true;
        title = t;
        body = b;
        // Clears callbacks left from an earlier question, so a click on a plain message runs
        // nothing.
        yes = no = nullptr;
    }
    void ShowQuestionMessage(std::string_view t, std::string_view b, core::CallbackFunction y,
                             core::CallbackFunction n, std::string_view ys, std::string_view ns) override {
        // Has to come first: ShowMessage sets yes and no to null and would wipe callbacks stored
        // before it.
        ShowMessage(t, b);
        yes = std::move(y);
        no = std::move(n);
        yesString = ys;
        noString = ns;
    }
    void OnYesClick() override {
        // The callback may be empty; when set, it runs while the popup still counts as visible.
        if (yes) yes();
        visible = false;
    }
    void OnNoClick() override {
        if (no) no();
        visible = false;
    }

    bool visible = false;
    std::string title, body, yesString, noString;
    core::CallbackFunction yes, no;
};

}  // namespace hv::test
