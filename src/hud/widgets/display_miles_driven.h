#pragma once

#include <string>

#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::hud {

// The "total miles driven" text of the menus, written each time its object is shown.
class DisplayMilesDriven : public Component {
public:
    ui::UiLabel* label = nullptr;  // found on the same object on creation

    void Awake() override;
    void OnEnable() override;

    static std::string MilesText(float totalMiles, float sessionMiles);
};

}  // namespace hv::hud
