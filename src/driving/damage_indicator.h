#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiGraphic;
class UiLabel;
}  // namespace hv::ui

namespace hv::driving {

// The HUD's cargo-damage read-out: "damage/total" that flashes up and fades over two seconds.
class DamageIndicatorBehaviourSingleton : public Component,
                                          public StaticInstance<DamageIndicatorBehaviourSingleton> {
public:
    ui::UiGraphic* DamageWidget = nullptr;
    ui::UiLabel* Label = nullptr;
    // Starts at 2 so the read-out stays fully visible for a second before it fades.
    float Opacity = 0.0f;
    std::string Text;

    void ShowDamage(float damage, float totalDamage);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ApplyOpacity();
};

}  // namespace hv::driving
