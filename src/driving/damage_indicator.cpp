#include "driving/damage_indicator.h"

#include <algorithm>

#include "core/buttons/number_text.h"
#include "core/screens/screen_manager.h"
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
    if (screens != nullptr && !screens->ShowDamage) return;
    Text = core::FormatThousands(damage) + "/" + core::FormatThousands(totalDamage);
    if (Label) Label->SetText(Text);
    Opacity = 2.0f;
    ApplyOpacity();
}

void DamageIndicatorBehaviourSingleton::Update() {
    if (Opacity <= 0.0f) return;
    Opacity -= time().deltaTime;
    ApplyOpacity();
}

void DamageIndicatorBehaviourSingleton::ApplyOpacity() {
    if (DamageWidget) DamageWidget->color.w = std::clamp(Opacity, 0.0f, 1.0f);
}

}  // namespace hv::driving
