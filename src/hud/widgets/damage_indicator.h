#pragma once

#include "core/game/game_context.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiRect;
class UiLabel;
}  // namespace hv::ui

namespace hv::hud {

// The damage read-out: "1,250/12,400" flashes up at opacity 2 when a mission takes damage and fades by
// the frame time from there, so it stays fully visible for a second and is gone after two.
class DamageIndicatorBehaviourSingleton : public Component,
                                          public WorldInstance<DamageIndicatorBehaviourSingleton> {
public:
    using WorldInstance<DamageIndicatorBehaviourSingleton>::Instance;

    ui::UiRect* damageWidget = nullptr;
    ui::UiLabel* label = nullptr;

    ~DamageIndicatorBehaviourSingleton() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowDamage(float damage, float totalDamage);
    void Step(float deltaSeconds);

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::hud
