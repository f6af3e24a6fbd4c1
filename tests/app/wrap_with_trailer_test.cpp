// Map 0 wraps around at its edges: a truck hauling a loaded trailer over the edge arrives on the far
// side with the trailer still on the hitch and every item of the load still on the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/in_process_game.h"
#include "core/game/rig_shift.h"
#include "couple_in_game.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using driving::TrailerCouplingManager;
using driving::TrailersManager;
using driving::VehicleManager;

TEST(MapWrap, ALoadedTrailerCrossesTheEdgeWithItsWholeLoad) {
    log::Init(spdlog::level::warn);
    test::TempDir data("wrap-trailer");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    };
    VehicleManager* roster = VehicleManager::Instance();
    driving::TrailerHandler* hitch = TrailerCouplingManager::Instance()->ActiveHandler();
    ASSERT_NE(hitch, nullptr);

    const auto record = CoupleFirstYardTrailer(game);
    ASSERT_NE(record, nullptr);
    const Transform& kingpin = record->containerGo->transform();  // the yard's trailers face -z
    const int loaded = record->controllerComp->CountItemsOnTrailer();
    ASSERT_GT(loaded, 0);

    // Moved as a whole onto Quarry Road's southbound lane, 40 m short of the map's south edge.
    core::VehicleSeam& truck = *roster->GetActiveVehicleData();
    Transform& at = *truck.VehicleTransform();
    core::ShiftRig(truck, glm::vec3(898.25f, at.position().y, -2208.0f) - at.position());
    frames(60);

    // Over the edge at a walking pace and on for a while on the far side.
    bool wrapped = false;
    for (int i = 0; i < 60 * 40 && !wrapped; ++i) {
        const float speed = glm::length(roster->GetActiveVehicleData()->selfRigidbody->velocity());
        game.input.SetAxis("right_trigger", speed < 4.0f ? 0.6f : 0.0f);
        game.Frame();
        wrapped = at.position().z > 0.0f;
    }
    ASSERT_TRUE(wrapped) << "the truck never reached the edge; at " << at.position().z;
    for (int i = 0; i < 60 * 4; ++i) {
        const float speed = glm::length(roster->GetActiveVehicleData()->selfRigidbody->velocity());
        game.input.SetAxis("right_trigger", speed < 4.0f ? 0.6f : 0.0f);
        game.Frame();
    }
    game.input.SetAxis("right_trigger", 0.0f);
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_LT(glm::distance(kingpin.position(), at.TransformPoint(hitch->jointAnchorPos)), 0.5f);
    EXPECT_EQ(record->controllerComp->CountItemsOnTrailer(), loaded);
}

}  // namespace
}  // namespace hv::app
