#pragma once

#include <string>
#include <string_view>

#include "core/game/game_context.h"
#include "core/seams/callback_function.h"
#include "core/seams/message_popup_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiLabel;
}

namespace hv::hud {

using core::CallbackFunction;

// The modal message box: a title, a body and one confirm button or a yes/no pair. It stays until a
// button is pressed; a new popup replaces the one showing, which loses its callbacks uncalled. The
// callback runs before the popup closes, so a callback that wants a follow-up popup must use the
// delayed form.
class MessagePopupManager : public Component,
                            public core::MessagePopupManagerSeam,
                            public WorldInstance<MessagePopupManager> {
public:
    using WorldInstance<MessagePopupManager>::Instance;
    using WorldInstance<MessagePopupManager>::HasInstance;

    // Scene set-up.
    GameObject* container = nullptr;
    ui::UiLabel* titleLabel = nullptr;
    ui::UiLabel* bodyLabel = nullptr;
    GameObject* yesContainer = nullptr;
    GameObject* noContainer = nullptr;
    GameObject* okContainer = nullptr;
    ui::UiLabel* yesLabel = nullptr;
    ui::UiLabel* noLabel = nullptr;
    ui::UiLabel* okLabel = nullptr;

    CallbackFunction storedYesFunction;
    CallbackFunction storedNoFunction;

    ~MessagePopupManager() override;
    void Awake() override;
    void OnDestroy() override;

    bool IsPopupVisible() const override;
    bool IsQuestion() const override;

    void ShowMessage(std::string_view title, std::string_view body) override {
        ShowStandardMessage(title, body, {}, "Ok");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y) {
        ShowStandardMessage(title, body, std::move(y), "Ok");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y,
                     std::string_view confirmString) {
        ShowStandardMessage(title, body, std::move(y), confirmString);
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y, CallbackFunction n) {
        ShowQuestionMessage(title, body, std::move(y), std::move(n), "Yes", "No");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y, CallbackFunction n,
                     std::string_view yesString, std::string_view noString) {
        ShowQuestionMessage(title, body, std::move(y), std::move(n), yesString, noString);
    }
    void ShowStandardMessage(std::string_view title, std::string_view body, CallbackFunction y,
                             std::string_view confirmString);
    void ShowQuestionMessage(std::string_view title, std::string_view body, CallbackFunction y,
                             CallbackFunction n, std::string_view yesString,
                             std::string_view noString) override;

    // Each waits `delay` seconds of real time on its own; several may be pending.
    void ShowMessageDelayed(std::string_view title, std::string_view body, float delay);
    void ShowMessageDelayed(std::string_view title, std::string_view body, CallbackFunction y,
                            std::string_view confirmString, float delay);
    void ShowMessageDelayed(std::string_view title, std::string_view body, CallbackFunction y,
                            CallbackFunction n, std::string_view yesString, std::string_view noString,
                            float delay);

    void OnYesClick() override;
    void OnNoClick() override;

private:
    core::ManagerRegistration registration_;
    void Present(std::string_view title, std::string_view body, bool question);
    Routine Delayed(float delay, std::function<void()> show);
    void ClosePopup();
};

}  // namespace hv::hud
