/*
 * Shows a damage text and lets it fade. Awake hides the widget, ShowDamage writes the label and
 * lifts the opacity, and Update hands each frame's time to Step, which lowers the opacity until it
 * reaches zero.
 */
#include "hud/widgets/damage_indicator.h"

#include <algorithm>

#include "core/game/game_context.h"
#include "core/screens/screen_manager.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/text/number_text.h"

namespace hv::hud {

DamageIndicatorBehaviourSingleton::~DamageIndicatorBehaviourSingleton() = default;

void DamageIndicatorBehaviourSingleton::Awake() {
    registration_.KeepFirst<DamageIndicatorBehaviourSingleton>(this);
    if (damageWidget != nullptr) damageWidget->alpha = 0.0f;
}

void DamageIndicatorBehaviourSingleton::OnDestroy() {
    registration_.Release();
}

void DamageIndicatorBehaviourSingleton::ShowDamage(float damage, float totalDamage) {
    // Without a screen manager there is no switch to read: the indicator shows.
    const core::ScreenManager* screens = core::GameContext::Of(*this).Find<core::ScreenManager>();
    // Leaves before the text or opacity is touched, so a read-out that is already fading carries
    // on unchanged.
    if (screens != nullptr && !screens->ShowDamageEnabled()) return;
    if (label != nullptr) label->SetText(GroupedWhole(damage) + "/" + GroupedWhole(totalDamage));
    // Set rather than added, so a new hit restarts the fade at 2 however much was left.
    if (damageWidget != nullptr) damageWidget->alpha = 2.0f;
}

void DamageIndicatorBehaviourSingleton::Update() {
    Step(time().deltaTime);
}

void DamageIndicatorBehaviourSingleton::Step(float dt) {
    // The floor at 0 stops a long frame from making the opacity negative: 0.01 left minus 0.03 s
    // gives 0.
    if (damageWidget != nullptr && damageWidget->alpha > 0.0f)
        damageWidget->alpha = std::max(0.0f, damageWidget->alpha - dt);
}

}  // namespace hv::hud
