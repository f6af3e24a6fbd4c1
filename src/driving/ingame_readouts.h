#pragma once

#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::driving {

// The in-game top bar's cash and fuel range, kept to the real balance and tank. Labels are rewritten
// only when the shown value changes.
class IngameReadouts : public Component {
public:
    ui::UiLabel* cashLabel = nullptr;
    ui::UiLabel* fuelRangeLabel = nullptr;

    void Update() override;

private:
    int shownCash_ = -1;
    int shownMiles_ = -1;
};

}  // namespace hv::driving
