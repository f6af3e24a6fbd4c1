/*
 * Writes one of two titles to a label, chosen by the game's isPremiumBuild setting, and writes it
 * again on enabling and whenever save data becomes ready.
 */
#include "core/screens/set_title_text.h"

#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::core {

void SetTitleText::Awake() {
    if (selfLabel == nullptr) selfLabel = gameObject().GetComponent<ui::UiLabel>();
}

void SetTitleText::Start() {
    if (const SaveDataManager* save = SaveDataManager::Instance(); save != nullptr && save->isSaveDataReady)
        ShowTitle();
    // Subscribes even if the title was just set, so later signals refresh it too.
    saveReady_ = Subscription<>(SaveDataManager::onSaveDataReady, [this] { ShowTitle(); });
}

void SetTitleText::OnEnable() {
    ShowTitle();
}

void SetTitleText::ShowTitle() {
    if (selfLabel == nullptr) return;
    const GameManager* game = GameManager::Instance();
    selfLabel->SetText(game != nullptr && game->config.isPremiumBuild ? kPremiumTitle : kTitle);
}

}  // namespace hv::core
