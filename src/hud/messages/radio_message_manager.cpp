/*
 * Shows timed radio messages that wait for a centred notice to leave the screen. The public calls
 * pack their arguments into a Request and start ShowRoutine, directly or through DelayedRoutine.
 * Once no notice is up, ShowRoutine stops the other routines, starts the AutoHide timer and calls
 * Present. The message ends in ClosePanel, reached from either button or from the timer.
 * isNotificationVisible is what IsRadioMessageVisible reports to the notice banner.
 */
#include "hud/messages/radio_message_manager.h"

#include "core/seams/ad_manager_seam.h"
#include "core/seams/sound_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_tween.h"
#include "hud/messages/hud_state.h"

namespace hv::hud {
namespace {

void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetText(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

IngameRadioMessageManager::~IngameRadioMessageManager() = default;

void IngameRadioMessageManager::Awake() {
    registration_.KeepFirst<IngameRadioMessageManager, core::IngameRadioMessageManagerSeam>(this);
}

void IngameRadioMessageManager::OnDestroy() {
    registration_.Release();
}

void IngameRadioMessageManager::ShowStandard(float time, std::string_view title, std::string_view body,
                                             CallbackFunction y, std::string_view confirmString) {
    // The Request owns copies of the texts, since ShowRoutine may run on for many frames after the
    // caller's views have gone.
    Request request;
    request.time = time;
    request.title = title;
    request.body = body;
    request.yes = std::move(y);
    request.confirmString = confirmString;
    StartRoutine(ShowRoutine(std::move(request)));
}

void IngameRadioMessageManager::ShowQuestion(float time, std::string_view title, std::string_view body,
                                             CallbackFunction y, CallbackFunction n,
                                             std::string_view yesString, std::string_view noString) {
    Request request;
    request.time = time;
    request.title = title;
    request.body = body;
    request.question = true;
    request.yes = std::move(y);
    request.no = std::move(n);
    request.yesString = yesString;
    request.noString = noString;
    StartRoutine(ShowRoutine(std::move(request)));
}

void IngameRadioMessageManager::ShowMessageDelayed(std::string_view title, std::string_view body,
                                                   float delay) {
    Request request;
    // This is how long the message stays up; `delay` is how long it waits before it tries to show.
    request.time = kDelayedMessageTime;
    request.title = title;
    request.body = body;
    StartRoutine(DelayedRoutine(std::move(request), delay));
}

void IngameRadioMessageManager::ShowMessageDelayed(std::string_view title, std::string_view body,
                                                   CallbackFunction y, CallbackFunction n,
                                                   std::string_view yesString, std::string_view noString,
                                                   float delay) {
    Request request;
    request.time = kDelayedMessageTime;
    request.title = title;
    request.body = body;
    request.question = true;
    request.yes = std::move(y);
    request.no = std::move(n);
    request.yesString = yesString;
    request.noString = noString;
    StartRoutine(DelayedRoutine(std::move(request), delay));
}

// The delay only postpones the attempt: ShowRoutine may then wait longer for a notice to clear.
Routine IngameRadioMessageManager::DelayedRoutine(Request request, float delay) {
    co_await WaitForSecondsRealtime{delay};
    // The message routine cancels this one when it gets through; we end right after starting it.
    StartRoutine(ShowRoutine(std::move(request)));
}

// Waits only for centred notices. A radio message already on screen doesn't hold it up and is
// replaced.
Routine IngameRadioMessageManager::ShowRoutine(Request request) {
    while (IsIngameNoticeVisible()) co_await NextFrame{};
    // Whatever else runs here (the timer on screen, messages still waiting, delayed ones) is dropped:
    // the message that gets through wins.
    StopAllRoutines();
    // Has to come after StopAllRoutines, which would otherwise cancel the new timer too. With a
    // time of 10, AutoHide closes the panel 10 real seconds later, even if game time is paused.
    autoHideRoutine = StartRoutine(AutoHide(request.time));
    Present(request);
}

// Running out of time calls neither callback; the message just closes.
Routine IngameRadioMessageManager::AutoHide(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    ClosePanel();
}

void IngameRadioMessageManager::Present(Request& request) {
    if (auto* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::NotificationBeep, 1.0f, 1.0f, false);
    SetActive(container, true);
    SetText(titleLabel, request.title);
    SetText(bodyLabel, request.body);
    SetActive(yesContainer, request.question);
    SetActive(noContainer, request.question);
    SetActive(okContainer, !request.question);
    if (request.question) {
        SetText(yesLabel, request.yesString);
        SetText(noLabel, request.noString);
        storedYesFunction = std::move(request.yes);
        storedNoFunction = std::move(request.no);
    } else {
        SetText(okLabel, request.confirmString);
        storedYesFunction = std::move(request.yes);
    }
    // From here on IngameMessageManager queues an unforced notice if another one is on screen.
    isNotificationVisible = true;
}

// A button press doesn't stop AutoHide, so this may run a second time for one message, when the
// panel is already closed. A newer message isn't cut short by the old timer, because ShowRoutine
// stops it first.
void IngameRadioMessageManager::ClosePanel() {
    storedYesFunction = nullptr;
    storedNoFunction = nullptr;
    SetActive(container, false);
    isNotificationVisible = false;
    if (auto* ads = core::AdManagerSeam::Instance()) ads->ShowBannerAd(0, false);
}

void IngameRadioMessageManager::OnYesClick() {
    // A copy: the callback may put a new message (and new callbacks) in place.
    if (CallbackFunction yes = storedYesFunction) yes();
    ClosePanel();
}

void IngameRadioMessageManager::OnNoClick() {
    // Copied for the same reason as in OnYesClick; without a callback the button just closes the
    // panel.
    if (CallbackFunction no = storedNoFunction) no();
    ClosePanel();
}

void IngameRadioMessageManager::SetIngameRadioButtonFlashState(bool isFlashing) {
    if (radioButtonFlash == nullptr) return;
    if (isFlashing) {
        radioButtonFlash->SetEnabled(true);
        radioButtonFlash->Play(true);
        return;
    }
    // Back to the tween's start before it is stopped, so the button isn't left halfway through a
    // flash.
    radioButtonFlash->Sample(0.0f);
    radioButtonFlash->Stop();
    radioButtonFlash->SetEnabled(false);
    if (radioButtonGraphic != nullptr) radioButtonGraphic->color = glm::vec4(1.0f);
}

}  // namespace hv::hud
