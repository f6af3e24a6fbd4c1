#pragma once

#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::driving {

// A coin label that shows the balance, in bold, each time it appears. It does not follow later changes
// while it stays visible.
class CurrentCoinLabelBehaviour : public Component {
public:
    ui::UiLabel* label = nullptr;
    void Awake() override;
    void OnEnable() override;
};

}  // namespace hv::driving
