#include "core/screens/screen_option_highlight_handler.h"

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/screen_manager.h"
#include "core/seams/house_ad_slot_handler_seam.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"

namespace hv::core {
namespace {

bool ControllerAvailable() {
    const InputManagerScreensSeam* input = InputManagerScreensSeam::Instance();
    return input != nullptr && input->IsControllerAvailable();
}

bool PopupVisible() {
    const MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance();
    return popup != nullptr && popup->IsPopupVisible();
}

}  // namespace

void ScreenOptionHighlightHandler::Awake() {
    for (ScreenButtons& button : buttons) {
        if (button.buttonSprite != nullptr)
            button.defaultColor = button.buttonSprite->color;
        else if (button.iasTexture != nullptr)
            button.defaultColor = button.iasTexture->color;
    }
}

void ScreenOptionHighlightHandler::OnEnable() {
    enabledFrame_ = time().frameCount;
    isSetup = false;
    selectedId = startingSelection;
    if (ControllerAvailable()) {
        ChangeSelection();
    } else {
        ClearSelection();
    }
}

void ScreenOptionHighlightHandler::ClearSelection() {
    selectedId = -1;
    ChangeSelection();
    isSetup = false;
}

bool ScreenOptionHighlightHandler::NeedsSkip(const ScreenButtons& button) const {
    return button.buttonSprite == nullptr && button.iasTexture != nullptr &&
           (button.iasHandler == nullptr || !button.iasHandler->IsPictureLoaded());
}

bool ScreenOptionHighlightHandler::IsUsable(const ScreenButtons& button) const {
    // A button that is switched off (or sits under a hidden panel) or made non-interactable is not on
    // offer: the highlight must not land on it and confirm must not press it.
    const auto enabled = [](const Component* c) { return c != nullptr && c->enabled() && !c->isDestroyed(); };
    if (button.buttonSprite != nullptr) {
        const GameObject& face = button.buttonSprite->gameObject();
        if (!ShownOnScreen(face)) return false;
        if (const ui::UiSelectable* selectable = face.GetComponent<ui::UiSelectable>();
            selectable != nullptr && !selectable->interactable)
            return false;
        return button.buttonEvent == nullptr || enabled(button.buttonEvent);
    }
    if (button.iasTexture != nullptr) return ShownOnScreen(button.iasTexture->gameObject());
    return enabled(button.buttonEvent);
}

bool ScreenOptionHighlightHandler::ShownOnScreen(const GameObject& object) const {
    // Walks the own switches up to the screen rather than reading the cached hierarchy flag, which is
    // not yet updated for the children while the screen itself is being switched on.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &gameObject()) return true;
        if (!t->gameObject().activeSelf()) return false;
    }
    return true;
}

int ScreenOptionHighlightHandler::NextUsable(int from, int step) const {
    const int count = static_cast<int>(buttons.size());
    if (count == 0) return -1;
    int id = ((from % count) + count) % count;
    for (int tried = 0; tried < count; ++tried, id = ((id + step) % count + count) % count)
        if (IsUsable(buttons[id])) return id;
    return -1;
}

bool ScreenOptionHighlightHandler::SkipUnloadedHouseAds() {
    const int count = static_cast<int>(buttons.size());
    const int start = selectedId;
    while (NeedsSkip(buttons[selectedId])) {
        selectedId = (selectedId + 1) % count;
        // Back where it began: nothing here can be selected, so stop instead of going round forever.
        if (selectedId == start) return false;
    }
    return true;
}

void ScreenOptionHighlightHandler::ChangeSelection() {
    if (selectedId >= static_cast<int>(buttons.size())) selectedId = buttons.empty() ? -1 : 0;
    if (selectedId >= 0) selectedId = NextUsable(selectedId, 1);
    const GameManager* game = GameManager::Instance();
    if (game != nullptr && game->config.isAndroidTvBuild && selectedId >= 0 && !SkipUnloadedHouseAds()) {
        selectedId = -1;
        for (ScreenButtons& button : buttons) {
            if (button.buttonSprite != nullptr)
                button.buttonSprite->color = button.defaultColor;
            else if (button.iasTexture != nullptr)
                button.iasTexture->color = button.defaultColor;
        }
        isSetup = false;
        return;
    }
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        ScreenButtons& button = buttons[i];
        const bool selected = i == selectedId;
        if (button.buttonSprite != nullptr)
            button.buttonSprite->color = selected ? kSelectedSpriteColor : button.defaultColor;
        else if (button.iasTexture != nullptr)
            button.iasTexture->color = selected ? kSelectedHouseAdColor : button.defaultColor;
    }
    isSetup = true;
}

bool ScreenOptionHighlightHandler::InFront() const {
    if (isPopupMessage) return PopupVisible();
    if (PopupVisible()) return false;
    const ScreenManager* screens = ScreenManager::Instance();
    return screens != nullptr && screens->IsScreenTopmost(screenType);
}

void ScreenOptionHighlightHandler::Update() {
    if (!InFront() || buttons.empty()) return;
    InputManagerScreensSeam* input = InputManagerScreensSeam::Instance();
    if (input == nullptr || !input->IsControllerAvailable()) {
        if (isSetup) ClearSelection();
        return;
    }
    if (!isSetup) {
        selectedId = startingSelection;
        ChangeSelection();
    }
    // A confirm that pressed a button on the screen before this one (in this same frame) must not
    // press this screen's button too: one key press, one step.
    if (enabledFrame_ == time().frameCount) return;
    const int count = static_cast<int>(buttons.size());
    // The highlighted button may have been hidden since (the result screen's buttons come and go):
    // the highlight moves on to one that is there, or goes out when none is.
    if (selectedId < 0 || selectedId >= count || !IsUsable(buttons[selectedId])) {
        const int before = selectedId;
        selectedId = NextUsable(selectedId < 0 ? startingSelection : selectedId, 1);
        if (selectedId != before) {
            ChangeSelection();
            // A confirm meant for the button that went away must not press its neighbour.
            input->GetMenuNavigation();
            input->GetMenuConfirm();
            return;
        }
    }
    const float navigation = input->GetMenuNavigation();
    if (navigation > 0.0f) {
        selectedId = NextUsable(selectedId < 0 ? 0 : selectedId + 1, 1);
        ChangeSelection();
    } else if (navigation < 0.0f) {
        selectedId = NextUsable(selectedId <= 0 ? count - 1 : selectedId - 1, -1);
        ChangeSelection();
    } else if (input->GetMenuConfirm() && selectedId >= 0 && selectedId < count &&
               IsUsable(buttons[selectedId])) {
        ScreenButtons& button = buttons[selectedId];
        if (button.buttonEvent != nullptr)
            button.buttonEvent->CallEvent();
        else if (button.iasHandler != nullptr)
            button.iasHandler->OnControllerSelect();
    }
}

}  // namespace hv::core
