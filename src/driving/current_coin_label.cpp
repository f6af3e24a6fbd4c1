/*
 * Finds the label on its own object when it wakes and writes the currency manager's balance into
 * it at each enable; without a label or a manager the old text stays.
 */
#include "driving/current_coin_label.h"

#include "driving/currency_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

void CurrentCoinLabelBehaviour::Awake() {
    label = gameObject().GetComponent<ui::UiLabel>();
}

void CurrentCoinLabelBehaviour::OnEnable() {
    const CurrencyManager* cash = CurrencyManager::Instance();
    if (label == nullptr || cash == nullptr) return;
    label->SetText("[b]" + cash->BalanceText() + "[/b]");
}

}  // namespace hv::driving
