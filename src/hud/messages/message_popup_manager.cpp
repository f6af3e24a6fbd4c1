/*
 * Shows a modal box and passes the player's answer to a callback. ShowStandardMessage and
 * ShowQuestionMessage fill the box through Present and store the callbacks, which OnYesClick and
 * OnNoClick run before ClosePopup hides the box. The delayed forms wait in a routine and then call
 * the same two methods, so they replace whatever popup is up by then; there is no queue.
 */
#include "hud/messages/message_popup_manager.h"

#include "core/seams/ad_manager_seam.h"
#include "core/seams/sound_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::hud {
namespace {

// Scene references may be left null; that part of the popup is then skipped.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetText(ui::UiLabel* label, std::string_view text) {
    if (label != nullptr) label->SetText(std::string(text));
}

}  // namespace

MessagePopupManager::~MessagePopupManager() = default;

void MessagePopupManager::Awake() {
    registration_.KeepFirst<MessagePopupManager, core::MessagePopupManagerSeam>(this);
}

void MessagePopupManager::OnDestroy() {
    registration_.Release();
}

bool MessagePopupManager::IsPopupVisible() const {
    return container != nullptr && container->activeSelf();
}

// Reads the button, which ClosePopup leaves as it was, so ask IsPopupVisible as well to know
// whether a question is up now.
bool MessagePopupManager::IsQuestion() const {
    return noContainer != nullptr && noContainer->activeSelf();
}

void MessagePopupManager::Present(std::string_view title, std::string_view body, bool question) {
    if (auto* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::NotificationBeep, 1.0f, 1.0f, false);
    SetActive(container, true);
    SetText(titleLabel, title);
    SetText(bodyLabel, body);
    SetActive(yesContainer, question);
    SetActive(noContainer, question);
    SetActive(okContainer, !question);
}

void MessagePopupManager::ShowStandardMessage(std::string_view title, std::string_view body,
                                              CallbackFunction y, std::string_view confirmString) {
    Present(title, body, false);
    SetText(okLabel, confirmString);
    // The single confirm button shares the yes slot, so its callback runs through OnYesClick just
    // as a question's does.
    storedYesFunction = std::move(y);
    if (auto* ads = core::AdManagerSeam::Instance()) ads->HideBannerAd(true);
}

void MessagePopupManager::ShowQuestionMessage(std::string_view title, std::string_view body,
                                              CallbackFunction y, CallbackFunction n,
                                              std::string_view yesString, std::string_view noString) {
    Present(title, body, true);
    SetText(yesLabel, yesString);
    SetText(noLabel, noString);
    storedYesFunction = std::move(y);
    storedNoFunction = std::move(n);
    if (auto* ads = core::AdManagerSeam::Instance()) ads->HideBannerAd(true);
}

void MessagePopupManager::ShowMessageDelayed(std::string_view title, std::string_view body, float delay) {
    // The strings are copied into the lambda because the views may point at text that is gone when
    // the delay ends.
    StartRoutine(Delayed(delay, [this, t = std::string(title), b = std::string(body)] {
        ShowStandardMessage(t, b, {}, "Ok");
    }));
}

void MessagePopupManager::ShowMessageDelayed(std::string_view title, std::string_view body,
                                             CallbackFunction y, std::string_view confirmString,
                                             float delay) {
    StartRoutine(Delayed(delay, [this, t = std::string(title), b = std::string(body), y = std::move(y),
                                 c = std::string(confirmString)] { ShowStandardMessage(t, b, y, c); }));
}

void MessagePopupManager::ShowMessageDelayed(std::string_view title, std::string_view body,
                                             CallbackFunction y, CallbackFunction n,
                                             std::string_view yesString, std::string_view noString,
                                             float delay) {
    StartRoutine(Delayed(delay, [this, t = std::string(title), b = std::string(body), y = std::move(y),
                                 n = std::move(n), ys = std::string(yesString),
                                 ns = std::string(noString)] { ShowQuestionMessage(t, b, y, n, ys, ns); }));
}

// Takes `show` by value so that the coroutine frame owns it across the wait; a reference could
// dangle.
Routine MessagePopupManager::Delayed(float delay, std::function<void()> show) {
    co_await WaitForSecondsRealtime{delay};
    show();
}

void MessagePopupManager::OnYesClick() {
    // Calling a copy keeps the function alive if it stores new callbacks over this one while
    // running. An empty callback just closes the popup.
    if (CallbackFunction yes = storedYesFunction) yes();
    ClosePopup();
}

void MessagePopupManager::OnNoClick() {
    if (CallbackFunction no = storedNoFunction) no();
    ClosePopup();
}

// Resetting the callbacks also lets go of what they captured, and keeps a later click from running
// them again.
void MessagePopupManager::ClosePopup() {
    storedYesFunction = nullptr;
    storedNoFunction = nullptr;
    SetActive(container, false);
}

}  // namespace hv::hud
