// The driving HUD read-outs fed by the real truck roster: speed label, needle and siren name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driving_fixture.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/icons/hud_icon_image.h"
#include "hud/widgets/ingame_label_manager.h"
#include "hud/widgets/speedometer_behaviour.h"

namespace hv::driving {
namespace {

// Adds ground, two labels and a needle to the driving scene and connects them to the HUD widgets.
// The tests then act on the vehicle manager and read what the widgets wrote.
struct HudReadoutScene : test::DrivingScene {
    hud::IngameLabelManager* labels = nullptr;
    hud::SpeedometerBehaviour* meter = nullptr;
    ui::UiLabel* speedLabel = nullptr;
    ui::UiLabel* sirenLabel = nullptr;
    Transform* needle = nullptr;

    HudReadoutScene() {
        Ground();
        // A tank this large cannot run dry during the drives below; an empty one would pause the
        // game and stop time.
        fuel().SetTankSize(1000.0f);
        GameObject& hud = world.CreateObject("hud");
        speedLabel = &Label("speed");
        sirenLabel = &Label("siren");
        needle = &world.CreateObject("needle").transform();
        labels = &hud.AddComponent<hud::IngameLabelManager>();
        labels->speedLabel = speedLabel;
        labels->sirenLabel = sirenLabel;
        meter = &hud.AddComponent<hud::SpeedometerBehaviour>();
        meter->arrow = needle;
        meter->maxSpeed = 44.704f;  // 100 mph in m/s, the shipped dial
        // The needle angle is the constant minus the share of maxSpeed times the multiplier: 120
        // degrees at rest, 0 at 50 mph and -120 at 100 mph.
        meter->angleMultiplier = 240.0f;
        meter->angleConstant = 120.0f;
    }
    ui::UiLabel& Label(const char* name) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<ui::UiRect>();
        return o.AddComponent<ui::UiLabel>();
    }
    // The whole mph figure of "[b]Speed:[/b] 42 mph".
    int ShownMph() const {
        // For 42 mph the last " mph" starts at index 16 and the space before the figure is at 13,
        // so two characters are cut out from 14. The label must have been written first, because
        // std::stoi throws on an empty text.
        const std::string& text = speedLabel->text();
        const auto end = text.rfind(" mph");
        const auto start = text.rfind(' ', end - 1);
        return std::stoi(text.substr(start + 1, end - start - 1));
    }
};

TEST(HudReadout, SpeedLabelAndNeedleFollowTheDrivenTruck) {
    HudReadoutScene scene;
    scene.vehicles().SpawnVehicle(nullptr, {0.0f, 0.05f, 0.0f}, Transform::EulerToQuat({0, 90, 0}));
    // Frames have to pass before the first reading, so that the widgets have filled in label and
    // needle.
    scene.Run(2);
    EXPECT_EQ(scene.ShownMph(), 0);
    EXPECT_NEAR(hud::LocalZDegrees(*scene.needle), 120.0f, 1.0f);

    scene.input.SetAxis("Vertical", 1.0f);
    int previous = 0;
    for (int step = 0; step < 3; ++step) {
        // One simulated second per step, with the throttle still held from before the loop.
        scene.Run(60);
        SCOPED_TRACE(step);
        const float mph = scene.vehicles().GetSpeed();
        ASSERT_GT(mph, 3.0f);
        // The label is rounded to the nearest whole number, not cut off, so the expected value is
        // rounded the same way.
        EXPECT_EQ(scene.ShownMph(), static_cast<int>(std::nearbyint(mph)));
        EXPECT_GT(scene.ShownMph(), previous);  // still accelerating
        previous = scene.ShownMph();
        // The needle reads the controller's m/s, so mph / 100 of the dial's 240 degrees.
        EXPECT_NEAR(scene.meter->currentVehicleSpeed, mph / VehicleManager::kMetresPerSecondToMph, 0.05f);
        // At 20 mph, for example, the needle stands at 120 - 48 = 72 degrees.
        EXPECT_NEAR(hud::LocalZDegrees(*scene.needle), 120.0f - 2.4f * mph, 1.0f);
    }
}

TEST(HudReadout, ReversingReadsAsAPositiveSpeedOnBothLabelAndNeedle) {
    HudReadoutScene scene;
    scene.vehicles().SpawnVehicle(nullptr, {0.0f, 0.05f, 0.0f}, glm::quat(1, 0, 0, 0));
    scene.input.SetAxis("Vertical", -1.0f);
    scene.Run(180);
    const float mph = scene.vehicles().GetSpeed();
    // GetSpeed keeps the sign, so reverse is negative here, while label and needle show the
    // magnitude.
    ASSERT_LT(mph, -2.0f);
    EXPECT_LT(scene.vehicles().ActiveControllerSpeed(), 0.0f);
    EXPECT_EQ(scene.ShownMph(), static_cast<int>(std::nearbyint(-mph)));
    // mph is negative, so adding it turns the needle the same way as driving forwards: -5 mph
    // gives 108 degrees, as +5 would.
    EXPECT_NEAR(hud::LocalZDegrees(*scene.needle), 120.0f + 2.4f * mph, 1.0f);
}

TEST(HudReadout, SirenNameChangesWithTheSirenAndWithTheTruck) {
    HudReadoutScene scene;
    VehicleManager& v = scene.vehicles();
    // Index 2 is the fixture's truck with sirens. No frame is run in this test, so the label has
    // to change within the calls themselves.
    v.OnVehicleChanged(2, false);
    v.SpawnVehicle(nullptr, {0, 0.05f, 0}, glm::quat(1, 0, 0, 0));
    v.ChangeSirenType(SirenTypes::Wail);
    EXPECT_EQ(scene.sirenLabel->text(), "Wail");
    v.NextSiren();
    EXPECT_EQ(scene.sirenLabel->text(), "Yelp");
    // The starter truck has no siren: its name shows as soon as it is the active one.
    v.OnVehicleChanged(0, true);
    EXPECT_EQ(scene.sirenLabel->text(), "None");
    v.OnVehicleChanged(2, true);
    // The siren chosen before the switch is still set when this truck becomes active again.
    EXPECT_EQ(scene.sirenLabel->text(), "Yelp");
}

// With an empty roster there is no active truck to ask, so the seam has to answer with zero speeds
// and no siren.
TEST(HudReadout, WithoutATruckTheSeamReadsStill) {
    test::DrivingScene scene(std::vector<content::TruckDef>{});
    const core::VehicleManagerHudSeam* seam = core::VehicleManagerHudSeam::Instance();
    ASSERT_EQ(seam, &scene.vehicles());
    EXPECT_EQ(seam->GetSpeed(), 0.0f);
    EXPECT_EQ(seam->ActiveControllerSpeed(), 0.0f);
    EXPECT_EQ(seam->ActiveSirenType(), core::SirenTypes::None);
}

}  // namespace
}  // namespace hv::driving
