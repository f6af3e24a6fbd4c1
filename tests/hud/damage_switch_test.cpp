// The one damage read-out: missions reach it through the damage seam, the screen manager's switch gates it.
#include <gtest/gtest.h>

#include "core/game/game_context.h"
#include "core/screens/screen_manager.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/widgets/damage_indicator.h"

namespace hv::hud {
namespace {

// The world is declared first because the initialisers after it create objects in it, and the raw
// pointers refer to components held there, so they are good only while this scene lives.
struct DamageScene {
    World world;
    core::ScreenManager* screens = &world.CreateObject("screens").AddComponent<core::ScreenManager>();
    DamageIndicatorBehaviourSingleton* indicator = nullptr;
    ui::UiRect* widget = nullptr;
    ui::UiLabel* label = nullptr;

    DamageScene() {
        GameObject& o = world.CreateObject("widget");
        widget = &o.AddComponent<ui::UiRect>();
        label = &o.AddComponent<ui::UiLabel>();
        label->SetText("0/0");
        auto& component = world.CreateObject("damage").AddComponent<DamageIndicatorBehaviourSingleton>();
        component.damageWidget = widget;
        component.label = label;
        component.Awake();  // the widget starts hidden once it is known
        indicator = &component;
    }
};

TEST(DamageSwitch, MissionDamageReachesTheHudReadOutUnlessTheScreenManagerTurnsItOff) {
    DamageScene scene;
    // Both lookups must return the very objects of the scene; otherwise the calls below would act
    // on another read-out or another switch.
    ASSERT_EQ(core::GameContext(scene.world).Find<DamageIndicatorBehaviourSingleton>(), scene.indicator);
    ASSERT_EQ(core::GameContext(scene.world).Find<core::ScreenManager>(), scene.screens);
    EXPECT_FLOAT_EQ(scene.widget->alpha, 0.0f);

    scene.screens->showDamage = false;
    core::GameContext(scene.world).Find<DamageIndicatorBehaviourSingleton>()->ShowDamage(12.0f, 40.0f);
    // The label still holds the text from the constructor, so a switched-off call leaves both text
    // and alpha alone.
    EXPECT_EQ(scene.label->text(), "0/0");
    EXPECT_FLOAT_EQ(scene.widget->alpha, 0.0f);

    scene.screens->showDamage = true;
    core::GameContext(scene.world).Find<DamageIndicatorBehaviourSingleton>()->ShowDamage(12.0f, 40.0f);
    EXPECT_EQ(scene.label->text(), "12/40");
    // No frame runs after ShowDamage, so this is the alpha exactly as set: 2, not clamped to 1.
    EXPECT_FLOAT_EQ(scene.widget->alpha, 2.0f);
}

TEST(DamageSwitch, AGoneScreenManagerLeavesTheReadOutOn) {
    DamageScene scene;
    // The switch is off before its manager goes, so a read-out that still works proves that the
    // missing manager decides, not a leftover flag.
    scene.screens->showDamage = false;
    scene.world.Destroy(scene.screens->gameObject());
    // A frame of zero length lets the world deal with the destroyed object without any time
    // passing.
    scene.world.Frame(0.0);
    EXPECT_EQ(core::GameContext(scene.world).Find<core::ScreenManager>(), nullptr);
    scene.indicator->ShowDamage(3.0f, 3.0f);
    EXPECT_EQ(scene.label->text(), "3/3");
}

}  // namespace
}  // namespace hv::hud
