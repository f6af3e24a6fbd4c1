#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::core {

// The game's title on the menu; the premium edition adds "Pro".
class SetTitleText : public Component {
public:
    ui::UiLabel* selfLabel = nullptr;

    static constexpr const char* kTitle = "[FFFF00]Haulvane[-] Simulator";
    static constexpr const char* kPremiumTitle = "[FFFF00]Haulvane[-] Simulator [FFCC00]Pro[-]";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void ShowTitle();

private:
    Subscription<> saveReady_;
};

}  // namespace hv::core
