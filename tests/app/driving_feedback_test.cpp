// What the player hears and reads while driving, in the assembled game: the odometer on the in-game HUD,
// and the truck's, trailers' and traffic's sound clips with the reversing beeper while backing up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/in_process_game.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {
namespace {

// Checks the sound set-up first by reading clip ids, then drives the truck through the input axes
// and reads the odometer and the beeper from the running game.
TEST(DrivingFeedback, TheOdometerCountsAndEveryDrivingSoundHasAClip) {
    log::Init(spdlog::level::warn);
    // Declared before the game so that the folder is destroyed after it.
    test::TempDir data("driving-feedback");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    driving::VehicleManager* vehicles = driving::VehicleManager::Instance();
    ASSERT_NE(vehicles, nullptr);
    driving::VehicleData* truck = vehicles->GetActiveVehicleData();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->audio, nullptr);

    const VehicleSoundSet& sounds = truck->audio->sounds();
    // An id of 0 counts as no clip throughout this test.
    for (AudioClipId clip : {sounds.engine, sounds.skid, sounds.horn, sounds.reverseBeeper, sounds.airBrake,
                             sounds.impactLight, sounds.impactHeavy, sounds.repair})
        EXPECT_NE(clip, 0u);
    const TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
    ASSERT_NE(traffic, nullptr);
    EXPECT_NE(traffic->hitSound, 0u);
    EXPECT_NE(traffic->smallHitSound, 0u);
    EXPECT_NE(traffic->hornSound, 0u);
    // Counted so that the loop cannot pass merely because the world holds no trailer.
    int trailers = 0;
    for (const auto& object : game.world.objects()) {
        const auto* trailer = object->GetComponent<driving::TrailerController>();
        if (trailer == nullptr) continue;
        ++trailers;
        ASSERT_NE(trailer->trailerSnapSound, nullptr);
        ASSERT_NE(trailer->hydraulicSound, nullptr);
        EXPECT_NE(trailer->trailerSnapSound->clip(), 0u);
        EXPECT_NE(trailer->hydraulicSound->clip(), 0u);
    }
    EXPECT_GT(trailers, 0);

    GameObject* odometer = game.world.Find("OdometerLabel");
    ASSERT_NE(odometer, nullptr);
    const auto* label = odometer->GetComponent<ui::UiLabel>();
    ASSERT_NE(label, nullptr);
    // The axis is set once and has to hold its value over the 150 frames that follow.
    game.input.SetAxis("right_trigger", 1.0f);
    for (int i = 0; i < 150; ++i) game.Frame();
    game.input.SetAxis("right_trigger", 0.0f);
    game.Frame();
    // The label shows two decimals, so the truck has to get far enough to change them: 0.004 would
    // still round to 0.00, and 0.005 is half of the last digit shown.
    EXPECT_GT(vehicles->TotalDriveDistance(), 0.005);
    EXPECT_NE(label->text(), "0.00 miles");
    EXPECT_TRUE(label->text().ends_with(" miles")) << label->text();

    // Backing up beeps; driving forward again does not.
    game.input.SetAxis("left_trigger", 1.0f);
    // The truck is still rolling forward here and has to slow down before it can back up, which
    // shows as a negative speed. The limit of 600 frames turns a truck that never reverses into a
    // failed check below instead of an endless loop.
    for (int i = 0; i < 600 && truck->controller->speed() > -1.0f; ++i) game.Frame();
    EXPECT_LT(truck->controller->speed(), -1.0f);
    // Gives the audio one more frame after the speed has passed -1 before the beeper is read.
    game.Frame();
    EXPECT_TRUE(truck->audio->reverseBeeping());
}

}  // namespace
}  // namespace hv::app
