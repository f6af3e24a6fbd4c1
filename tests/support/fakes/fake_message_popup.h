#pragma once
// The modal popup: what it shows ("popup Title / Body", "question Title / Body [Yes|No]") and its answers
// ("popup yes", "popup no"), which run the callbacks it was given and close it.

#include <string>
#include <string_view>
#include <vector>

#include "core/seams/message_popup_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeMessagePopup : public core::MessagePopupManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    bool IsPopupVisible() const override { return visible; }
    bool IsQuestion() const override { return visible && static_cast<bool>(no); }
    void ShowMessage(std::string_view t, std::string_view b) override {
        Show(t, b);
        Note("popup " + title + " / " + body);
    }
    void ShowQuestionMessage(std::string_view t, std::string_view b, core::CallbackFunction y,
                             core::CallbackFunction n, std::string_view ys, std::string_view ns) override {
        Show(t, b);
        yes = std::move(y);
        no = std::move(n);
        yesString = ys;
        noString = ns;
        Note("question " + title + " / " + body + " [" + yesString + "|" + noString + "]");
    }
    void OnYesClick() override {
        Note("popup yes");
        if (yes) yes();
        visible = false;
    }
    void OnNoClick() override {
        Note("popup no");
        if (no) no();
        visible = false;
    }

    bool visible = false;
    std::string title, body, yesString, noString;
    core::CallbackFunction yes, no;
    std::vector<std::string> titles;  // of every popup shown, in order

private:
    void Show(std::string_view t, std::string_view b) {
        visible = true;
        title = t;
        body = b;
        titles.push_back(title);
        yes = no = nullptr;
        yesString.clear();
        noString.clear();
    }
};

}  // namespace hv::test
