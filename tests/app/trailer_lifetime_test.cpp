// A coupled trailer meets the things that replace the yard's trailers: the flip button's respawn, a
// truck change (and back), and a yard reset, also in the middle of the slide onto the hitch. Nothing
// of the game may keep pointing at a trailer that is gone, and the next coupling must work as usual.
// Under the address sanitizer the frames after each action also show any read of a freed trailer
// (traffic, the follow camera, the coupling, missions).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/in_process_game.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "driving/yard/yard_depot_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/joint.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using driving::TrailerController;
using driving::TrailerCouplingManager;
using driving::TrailerHandler;
using driving::TrailersManager;
using driving::VehicleManager;

void Frames(InProcessGame& game, int count) {
    for (int i = 0; i < count; ++i) game.Frame();
}

TrailerHandler* ActiveHitch() {
    TrailerCouplingManager* coupling = TrailerCouplingManager::Instance();
    return coupling != nullptr ? coupling->ActiveHandler() : nullptr;
}

bool IsYardTrailer(const TrailerController* trailer) {
    const auto& all = TrailersManager::Instance()->trailers;
    return std::any_of(all.begin(), all.end(),
                       [trailer](const auto& r) { return r->controllerComp == trailer; });
}

// Backs the active truck onto the first attachable trailer and presses link; with `finish` also
// waits out the slide onto the hitch.
void CoupleATrailer(InProcessGame& game, bool finish) {
    TrailerHandler* hitch = ActiveHitch();
    ASSERT_NE(hitch, nullptr);
    const auto& trailers = TrailersManager::Instance()->trailers;
    const auto it = std::find_if(trailers.begin(), trailers.end(),
                                 [](const auto& r) { return r->isAttachable && r->containerGo != nullptr; });
    ASSERT_NE(it, trailers.end()) << "no trailer waits in the yard";
    const Transform& trailer = (*it)->containerGo->transform();
    const glm::quat rotation = trailer.rotation();
    const glm::vec3 hitchLocal{0.0f, hitch->containerUpwardPos, hitch->containerForwardPos};
    const glm::vec3 hitchAt = trailer.position() + rotation * glm::vec3(0.0f, 0.0f, 0.5f);
    VehicleManager* roster = VehicleManager::Instance();
    roster->SpawnVehicle(roster->GetActiveVehicleData(), hitchAt - rotation * hitchLocal, rotation);
    Frames(game, 15);  // a scan
    ASSERT_NE(hitch->trailerCandidate, nullptr);
    ASSERT_TRUE(TrailerCouplingManager::Instance()->LinkTrailer());
    if (!finish) return;
    Frames(game, 90);
    ASSERT_NE(hitch->SelfJoint(), nullptr);
    ASSERT_NE(roster->GetActiveVehicleData()->TrailerControl(), nullptr);
}

void ExpectNothingPointsAtAGoneTrailer(const std::string& when) {
    SCOPED_TRACE(when);
    for (const auto& truck : VehicleManager::Instance()->roster) {
        auto* trailer = static_cast<TrailerController*>(truck->TrailerControl());
        EXPECT_TRUE(trailer == nullptr || IsYardTrailer(trailer)) << truck->truckName;
        EXPECT_TRUE(truck->trailerContainer == nullptr || trailer != nullptr) << truck->truckName;
        TrailerHandler* hitch = truck->container ? truck->container->GetComponent<TrailerHandler>() : nullptr;
        if (hitch == nullptr) continue;
        if (hitch->linkedTrailer != nullptr) {
            EXPECT_TRUE(IsYardTrailer(hitch->LinkedController()));
        }
        if (const ConfigurableJoint* joint = hitch->SelfJoint()) {
            const auto& all = TrailersManager::Instance()->trailers;
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [joint](const auto& r) {
                return r->controllerComp != nullptr && r->controllerComp->Body() == joint->connectedBody();
            })) << truck->truckName;
        }
        if (hitch->SelfJoint() == nullptr) {
            EXPECT_FALSE(hitch->IsKeepingClear()) << truck->truckName;
        }
    }
}

TEST(TrailerLifetime, CoupledThenRespawnTruckChangeOrYardResetLeavesNoReferenceToTheOldTrailer) {
    log::Init(spdlog::level::warn);
    struct Case {
        const char* name;
        bool finishCoupling;
        std::function<void(InProcessGame&)> act;
    };
    const Case cases[] = {
        {"flip button respawn", true,
         [](InProcessGame& g) {
             VehicleManager::Instance()->FlipVehicle();
             Frames(g, 300);  // the level entry: loading screen, spawn, yard reset, unlink
         }},
        {"truck change and back", true,
         [](InProcessGame& g) {
             // As the truck selection does in a map: change, end the job, reset the yard.
             VehicleManager::Instance()->OnVehicleChanged(1, true);
             driving::YardDepotManager::Instance()->ResetYard();
             Frames(g, 60);
             VehicleManager::Instance()->OnVehicleChanged(0, true);
             Frames(g, 60);
         }},
        {"yard reset while coupled", true,
         [](InProcessGame& g) {
             driving::YardDepotManager::Instance()->ResetYard();
             Frames(g, 60);
         }},
        {"yard reset during the slide onto the hitch", false,
         [](InProcessGame& g) {
             Frames(g, 20);
             driving::YardDepotManager::Instance()->ResetYard();
             Frames(g, 90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data("trailer-lifetime");
        InProcessGame game(0, 11, HAULVANE_CONTENT_DIR, data.path());
        ASSERT_TRUE(InProcessGame::InMap());
        ASSERT_GE(VehicleManager::Instance()->roster.size(), 2u);
        CoupleATrailer(game, c.finishCoupling);
        c.act(game);
        ExpectNothingPointsAtAGoneTrailer("after the action");
        CoupleATrailer(game, true);  // the yard's new trailers couple as usual
        ExpectNothingPointsAtAGoneTrailer("after coupling again");
    }
}

}  // namespace
}  // namespace hv::app
