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
    for (ScreenButtons& button : Buttons) {
        if (button.ButtonSprite != nullptr)
            button.DefaultColor = button.ButtonSprite->color;
        else if (button.IASTexture != nullptr)
            button.DefaultColor = button.IASTexture->color;
    }
}

void ScreenOptionHighlightHandler::OnEnable() {
    enabledFrame_ = time().frameCount;
    IsSetup = false;
    SelectedID = StartingSelection;
    if (ControllerAvailable()) {
        ChangeSelection();
    } else {
        ClearSelection();
    }
}

void ScreenOptionHighlightHandler::ClearSelection() {
    SelectedID = -1;
    ChangeSelection();
    IsSetup = false;
}

bool ScreenOptionHighlightHandler::NeedsSkip(const ScreenButtons& button) const {
    return button.ButtonSprite == nullptr && button.IASTexture != nullptr &&
           (button.IASHandler == nullptr || !button.IASHandler->IsPictureLoaded());
}

bool ScreenOptionHighlightHandler::IsUsable(const ScreenButtons& button) const {
    // A button that is switched off (or sits under a hidden panel) or made non-interactable is not on
    // offer: the highlight must not land on it and confirm must not press it.
    const auto enabled = [](const Component* c) { return c != nullptr && c->enabled() && !c->isDestroyed(); };
    if (button.ButtonSprite != nullptr) {
        const GameObject& face = button.ButtonSprite->gameObject();
        if (!ShownOnScreen(face)) return false;
        if (const ui::UiSelectable* selectable = face.GetComponent<ui::UiSelectable>();
            selectable != nullptr && !selectable->interactable)
            return false;
        return button.ButtonEvent == nullptr || enabled(button.ButtonEvent);
    }
    if (button.IASTexture != nullptr) return ShownOnScreen(button.IASTexture->gameObject());
    return enabled(button.ButtonEvent);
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
    const int count = static_cast<int>(Buttons.size());
    if (count == 0) return -1;
    int id = ((from % count) + count) % count;
    for (int tried = 0; tried < count; ++tried, id = ((id + step) % count + count) % count)
        if (IsUsable(Buttons[id])) return id;
    return -1;
}

bool ScreenOptionHighlightHandler::SkipUnloadedHouseAds() {
    const int count = static_cast<int>(Buttons.size());
    const int start = SelectedID;
    while (NeedsSkip(Buttons[SelectedID])) {
        SelectedID = (SelectedID + 1) % count;
        // Back where it began: nothing here can be selected, so stop instead of going round forever.
        if (SelectedID == start) return false;
    }
    return true;
}

void ScreenOptionHighlightHandler::ChangeSelection() {
    if (SelectedID >= static_cast<int>(Buttons.size())) SelectedID = Buttons.empty() ? -1 : 0;
    if (SelectedID >= 0) SelectedID = NextUsable(SelectedID, 1);
    const GameManager* game = GameManager::Instance();
    if (game != nullptr && game->config.isAndroidTvBuild && SelectedID >= 0 && !SkipUnloadedHouseAds()) {
        SelectedID = -1;
        for (ScreenButtons& button : Buttons) {
            if (button.ButtonSprite != nullptr)
                button.ButtonSprite->color = button.DefaultColor;
            else if (button.IASTexture != nullptr)
                button.IASTexture->color = button.DefaultColor;
        }
        IsSetup = false;
        return;
    }
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        ScreenButtons& button = Buttons[i];
        const bool selected = i == SelectedID;
        if (button.ButtonSprite != nullptr)
            button.ButtonSprite->color = selected ? kSelectedSpriteColor : button.DefaultColor;
        else if (button.IASTexture != nullptr)
            button.IASTexture->color = selected ? kSelectedHouseAdColor : button.DefaultColor;
    }
    IsSetup = true;
}

bool ScreenOptionHighlightHandler::InFront() const {
    if (IsPopupMessage) return PopupVisible();
    if (PopupVisible()) return false;
    const ScreenManager* screens = ScreenManager::Instance();
    return screens != nullptr && screens->IsScreenTopmost(ScreenType);
}

void ScreenOptionHighlightHandler::Update() {
    if (!InFront() || Buttons.empty()) return;
    InputManagerScreensSeam* input = InputManagerScreensSeam::Instance();
    if (input == nullptr || !input->IsControllerAvailable()) {
        if (IsSetup) ClearSelection();
        return;
    }
    if (!IsSetup) {
        SelectedID = StartingSelection;
        ChangeSelection();
    }
    // A confirm that pressed a button on the screen before this one (in this same frame) must not
    // press this screen's button too: one key press, one step.
    if (enabledFrame_ == time().frameCount) return;
    const int count = static_cast<int>(Buttons.size());
    // The highlighted button may have been hidden since (the result screen's buttons come and go):
    // the highlight moves on to one that is there, or goes out when none is.
    if (SelectedID < 0 || SelectedID >= count || !IsUsable(Buttons[SelectedID])) {
        const int before = SelectedID;
        SelectedID = NextUsable(SelectedID < 0 ? StartingSelection : SelectedID, 1);
        if (SelectedID != before) {
            ChangeSelection();
            // A confirm meant for the button that went away must not press its neighbour.
            input->GetMenuNavigation();
            input->GetMenuConfirm();
            return;
        }
    }
    const float navigation = input->GetMenuNavigation();
    if (navigation > 0.0f) {
        SelectedID = NextUsable(SelectedID < 0 ? 0 : SelectedID + 1, 1);
        ChangeSelection();
    } else if (navigation < 0.0f) {
        SelectedID = NextUsable(SelectedID <= 0 ? count - 1 : SelectedID - 1, -1);
        ChangeSelection();
    } else if (input->GetMenuConfirm() && SelectedID >= 0 && SelectedID < count &&
               IsUsable(Buttons[SelectedID])) {
        ScreenButtons& button = Buttons[SelectedID];
        if (button.ButtonEvent != nullptr)
            button.ButtonEvent->CallEvent();
        else if (button.IASHandler != nullptr)
            button.IASHandler->OnControllerSelect();
    }
}

}  // namespace hv::core
