/*
 * Checks HUD widgets by calling their methods directly and reading back what they set: needle
 * rotation, label text and widget opacity. Each scene holds just the objects its test needs, and
 * the text formatting functions are called with no world at all. No world frames are run; the
 * damage display is faded by calling Step by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/icons/hud_icon_image.h"
#include "hud/text/number_text.h"
#include "hud/widgets/damage_indicator.h"
#include "hud/widgets/display_miles_driven.h"
#include "hud/widgets/ingame_label_manager.h"
#include "hud/widgets/speedometer_behaviour.h"

namespace hv::hud {
namespace {

// With these settings the angle is 120 - 240 * |speed| / 40. Speed 20 gives 0, and 60 gives 120 -
// 360 = -240, beyond the -120 of maxSpeed because nothing clamps it. Speed -20 gives the same 0 as
// 20.
TEST(Speedometer, NeedleAngleMapsSpeedWithoutClampingAndIgnoresDirection) {
    World world;
    auto& meter = world.CreateObject("meter").AddComponent<SpeedometerBehaviour>();
    meter.minSpeed = 0;
    meter.maxSpeed = 40;
    meter.minSpeedScaled = 0;
    meter.maxSpeedScaled = 1;
    meter.angleMultiplier = 240;
    meter.angleConstant = 120;
    GameObject& needle = world.CreateObject("needle");
    meter.arrow = &needle.transform();
    struct Case {
        float speed, angle;
    };
    for (const Case& c : {Case{0, 120}, Case{20, 0}, Case{40, -120}, Case{60, -240}, Case{-20, 0}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(meter.ApplySpeed(c.speed), c.angle, 1e-4f);
        EXPECT_NEAR(meter.currentVehicleSpeed, std::fabs(c.speed), 1e-6f);
    }
    // A quarter of the speed range turns the needle by 60 of its 240 degrees: 120 - 60 = 60, read
    // this time from the needle's transform and not from the return value.
    meter.ApplySpeed(10.0f);
    EXPECT_NEAR(LocalZDegrees(needle.transform()), 60.0f, 1e-3f);
    // 5 lies halfway between 0 and 10, so the result lies halfway between 100 and 200.
    EXPECT_FLOAT_EQ(SpeedometerBehaviour::Scale(0, 10, 100, 200, 5), 150.0f);
}

TEST(Labels, SpeedTextRoundsHalvesToEvenAndShowsMagnitude) {
    struct Case {
        float mph;
        const char* text;
    };
    // Rounding halves upward would turn 2.5 into 3; rounding to even gives 2, and 3.5 gives 4. The
    // sign is dropped, so a reversing vehicle shows a positive speed.
    for (const Case& c : {Case{2.5f, "[b]Speed:[/b] 2 mph"}, Case{3.5f, "[b]Speed:[/b] 4 mph"},
                          Case{-3.5f, "[b]Speed:[/b] 4 mph"}, Case{-2.5f, "[b]Speed:[/b] 2 mph"},
                          Case{61.49f, "[b]Speed:[/b] 61 mph"}, Case{0.0f, "[b]Speed:[/b] 0 mph"}}) {
        SCOPED_TRACE(c.mph);
        EXPECT_EQ(IngameLabelManager::SpeedText(c.mph), c.text);
    }
}

TEST(Labels, ForcedTextWinsAndSirenFallsBackToNone) {
    World world;
    auto& labels = world.CreateObject("labels").AddComponent<IngameLabelManager>();
    GameObject& o = world.CreateObject("siren");
    o.AddComponent<ui::UiRect>();
    labels.sirenLabel = &o.AddComponent<ui::UiLabel>();
    // An empty view means that no text is forced, so the label shows its fallback.
    labels.UpdateLabel(LabelType::Siren, std::string_view());
    EXPECT_EQ(labels.sirenLabel->text(), "None");
    labels.UpdateLabel(LabelType::Siren, "Yelp!");
    EXPECT_EQ(labels.sirenLabel->text(), "Yelp!");
    // speedLabel was never set, so this call passes by returning without touching a label.
    labels.UpdateLabel(LabelType::Speed, "ignored without a speed label");
}

TEST(NumberText, GroupedWholeAndGeneralNumbers) {
    EXPECT_EQ(GroupedWhole(0), "0");
    EXPECT_EQ(GroupedWhole(999), "999");
    EXPECT_EQ(GroupedWhole(1000), "1,000");
    EXPECT_EQ(GroupedWhole(1234567.5), "1,234,568");
    EXPECT_EQ(GroupedWhole(-12345), "-12,345");
    EXPECT_EQ(GeneralNumber(12.5f), "12.5");
    EXPECT_EQ(GeneralNumber(0.0f), "0");
    // As a float this is about 1234.56006, so the text has to be rounded to the digits a float can
    // really hold.
    EXPECT_EQ(GeneralNumber(1234.56f), "1234.56");
    EXPECT_EQ(DisplayMilesDriven::MilesText(1234.5f, 2.25f),
              "[FFEE00][b]1234.5[/b][-] total miles driven\n[sup][FFBB00]2.25[-] this session[/sup]");
}

TEST(DamageIndicator, ShowsGroupedNumbersAtOpacityTwoAndFades) {
    World world;
    auto& indicator = world.CreateObject("damage").AddComponent<DamageIndicatorBehaviourSingleton>();
    GameObject& widget = world.CreateObject("widget");
    indicator.damageWidget = &widget.AddComponent<ui::UiRect>();
    indicator.label = &widget.AddComponent<ui::UiLabel>();
    indicator.ShowDamage(1250.4f, 12400.0f);
    EXPECT_EQ(indicator.label->text(), "1,250/12,400");
    EXPECT_FLOAT_EQ(indicator.damageWidget->alpha, 2.0f);
    // Fifteen steps of 0.1 s take the opacity from 2 to 0.5, a loss of 1 per second. Ten more
    // would reach -0.5, so the exact 0 below shows that it stops there.
    for (int i = 0; i < 15; ++i) indicator.Step(0.1f);
    EXPECT_NEAR(indicator.damageWidget->alpha, 0.5f, 1e-4f);
    for (int i = 0; i < 10; ++i) indicator.Step(0.1f);
    EXPECT_FLOAT_EQ(indicator.damageWidget->alpha, 0.0f);
}

}  // namespace
}  // namespace hv::hud
