/*
 * ShowDamage writes the text and sets Opacity to 2, then Update counts it down by the frame time
 * and copies it to the widget's alpha. A new hit during the fade starts the count again.
 */
#include "driving/damage_indicator.h"

#include <algorithm>

#include "core/screens/screen_manager.h"
#include "driving/number_text.h"
#include "engine/core/frame_time.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

void DamageIndicatorBehaviourSingleton::Awake() {
    RegisterFirst(this);
}
void DamageIndicatorBehaviourSingleton::OnDestroy() {
    Unregister(this);
}

void DamageIndicatorBehaviourSingleton::ShowDamage(float damage, float totalDamage) {
    const core::ScreenManager* screens = core::ScreenManager::Instance();
    // Without a screen manager the read-out is shown.
    if (screens != nullptr && !screens->ShowDamage) return;
    Text = CoinsText(damage) + "/" + CoinsText(totalDamage);
    if (Label) Label->SetText(Text);
    Opacity = 2.0f;
    ApplyOpacity();
}

void DamageIndicatorBehaviourSingleton::Update() {
    // The step that crosses zero still reaches ApplyOpacity, where the clamp sets alpha to exactly
    // 0; later frames stop here.
    if (Opacity <= 0.0f) return;
    Opacity -= time().deltaTime;
    ApplyOpacity();
}

void DamageIndicatorBehaviourSingleton::ApplyOpacity() {
    if (DamageWidget) DamageWidget->color.w = std::clamp(Opacity, 0.0f, 1.0f);
}

}  // namespace hv::driving
