#pragma once

#include <string>
#include <string_view>

#include "core/game/game_context.h"
#include "core/seams/callback_function.h"
#include "core/seams/ingame_radio_message_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiLabel;
class UiTween;
class UiGraphic;
}  // namespace hv::ui

namespace hv::hud {

using core::CallbackFunction;

// The HUD's radio panel: a title, a body and one confirm button or a yes/no pair, shown for a while
// (real time, so a pause does not hold it) with a beep. It never covers a centred notice: a message
// waits until the notice is gone, and the newest message to get through replaces whatever is on screen,
// cancelling its timer and callbacks. Nothing is queued.
class IngameRadioMessageManager : public Component,
                                  public core::IngameRadioMessageManagerSeam,
                                  public WorldInstance<IngameRadioMessageManager> {
public:
    using WorldInstance<IngameRadioMessageManager>::Instance;
    using WorldInstance<IngameRadioMessageManager>::HasInstance;

    static constexpr float kDefaultMessageTime = 5.0f;  // seconds
    static constexpr float kDelayedMessageTime = 4.0f;  // seconds on screen for delayed messages

    bool isNotificationVisible = false;

    // Scene set-up.
    GameObject* container = nullptr;
    ui::UiTween* radioButtonFlash = nullptr;
    ui::UiGraphic* radioButtonGraphic = nullptr;  // tinted back to white when the flash stops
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
    RoutineHandle autoHideRoutine;

    ~IngameRadioMessageManager() override;
    void Awake() override;
    void OnDestroy() override;

    // Standard messages (one confirm button).
    void ShowMessage(float time, std::string_view title, std::string_view body) {
        ShowStandard(time, title, body, {}, "Ok");
    }
    void ShowMessage(float time, std::string_view title, std::string_view body, CallbackFunction y) {
        ShowStandard(time, title, body, std::move(y), "Ok");
    }
    void ShowMessage(float time, std::string_view title, std::string_view body, CallbackFunction y,
                     std::string_view confirmString) {
        ShowStandard(time, title, body, std::move(y), confirmString);
    }
    void ShowMessage(std::string_view title, std::string_view body) {
        ShowStandard(kDefaultMessageTime, title, body, {}, "Ok");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y) {
        ShowStandard(kDefaultMessageTime, title, body, std::move(y), "Ok");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y,
                     std::string_view confirmString) {
        ShowStandard(kDefaultMessageTime, title, body, std::move(y), confirmString);
    }
    // Questions (yes and no buttons).
    void ShowMessage(float time, std::string_view title, std::string_view body, CallbackFunction y,
                     CallbackFunction n) {
        ShowQuestion(time, title, body, std::move(y), std::move(n), "Yes", "No");
    }
    void ShowMessage(float time, std::string_view title, std::string_view body, CallbackFunction y,
                     CallbackFunction n, std::string_view yesString, std::string_view noString) {
        ShowQuestion(time, title, body, std::move(y), std::move(n), yesString, noString);
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y, CallbackFunction n) {
        ShowQuestion(kDefaultMessageTime, title, body, std::move(y), std::move(n), "Yes", "No");
    }
    void ShowMessage(std::string_view title, std::string_view body, CallbackFunction y, CallbackFunction n,
                     std::string_view yesString, std::string_view noString) override {
        ShowQuestion(kDefaultMessageTime, title, body, std::move(y), std::move(n), yesString, noString);
    }

    // After `delay` seconds of real time, shown for 4 s.
    void ShowMessageDelayed(std::string_view title, std::string_view body, float delay);
    void ShowMessageDelayed(std::string_view title, std::string_view body, CallbackFunction y,
                            CallbackFunction n, std::string_view yesString, std::string_view noString,
                            float delay);

    void OnYesClick() override;
    void OnNoClick() override;
    void SetIngameRadioButtonFlashState(bool isFlashing) override;

private:
    core::ManagerRegistration registration_;
    struct Request {
        float time = kDefaultMessageTime;
        std::string title, body;
        bool question = false;
        CallbackFunction yes, no;
        std::string yesString = "Yes", noString = "No", confirmString = "Ok";
    };
    void ShowStandard(float time, std::string_view title, std::string_view body, CallbackFunction y,
                      std::string_view confirmString);
    void ShowQuestion(float time, std::string_view title, std::string_view body, CallbackFunction y,
                      CallbackFunction n, std::string_view yesString, std::string_view noString);
    Routine ShowRoutine(Request request);
    Routine DelayedRoutine(Request request, float delay);
    Routine AutoHide(float seconds);
    void Present(Request& request);
    void ClosePanel();
};

}  // namespace hv::hud
