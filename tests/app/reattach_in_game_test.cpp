// A trailer that broke off the hitch couples again with the link button, and its delivery carries on:
// the same job to the same drop-off, not a fresh one or none.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/buttons/button_actions.h"
#include "couple_in_game.h"
#include "driving/missions/missions_manager.h"
#include "driving/trailers/trailer_controller.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using driving::MissionsManager;
using driving::TrailerCouplingManager;
using driving::VehicleManager;

// The truck's hitch half a metre ahead of the trailer's kingpin, lined up with it, then a scan.
void BackOnto(InProcessGame& game, const Transform& kingpin) {
    driving::TrailerHandler* hitch = TrailerCouplingManager::Instance()->ActiveHandler();
    const glm::quat heading = kingpin.rotation();
    const glm::vec3 hitchLocal{0.0f, hitch->containerUpwardPos, hitch->containerForwardPos};
    VehicleManager* roster = VehicleManager::Instance();
    roster->SpawnVehicle(roster->GetActiveVehicleData(),
                         kingpin.position() + heading * glm::vec3(0, 0, 0.5f) - heading * hitchLocal,
                         heading);
    for (int i = 0; i < 15; ++i) game.Frame();
}

TEST(ReattachInGame, ABrokenOffTrailerCouplesAgainWithTheLinkButtonAndKeepsItsJob) {
    log::Init(spdlog::level::warn);
    test::TempDir data("reattach");
    InProcessGame game(0, 3, HAULVANE_CONTENT_DIR, data.path());
    const auto& trailers = driving::TrailersManager::Instance()->trailers;
    const auto record = *std::find_if(trailers.begin(), trailers.end(),
                                      [](const auto& r) { return r->isAttachable && r->containerGo; });
    const Transform& kingpin = record->containerGo->transform();
    driving::TrailerHandler* hitch = TrailerCouplingManager::Instance()->ActiveHandler();

    BackOnto(game, kingpin);
    core::CoupleTrailer();  // the link button
    for (int i = 0; i < 150; ++i) game.Frame();
    ASSERT_NE(hitch->SelfJoint(), nullptr);
    const std::shared_ptr<driving::MissionData> job = MissionsManager::Instance()->ActiveMission();
    ASSERT_NE(job, nullptr);
    GameObject* dropOff = job->electedTargetLocationTransform;

    // A jerk far beyond what the hitch holds tears the trailer off and stops the job.
    RigidBody& body = *VehicleManager::Instance()->GetActiveVehicleData()->selfRigidbody;
    body.SetVelocity(body.transform().forward() * 40.0f);
    game.Frame();
    body.SetVelocity(glm::vec3(0.0f));
    for (int i = 0; i < 5; ++i) game.Frame();
    ASSERT_TRUE(record->controllerComp->IsTrailerBroken());
    EXPECT_EQ(MissionsManager::Instance()->ActiveMission(), nullptr);

    for (int i = 0; i < 90; ++i) game.Frame();  // the link button's lock
    BackOnto(game, kingpin);
    core::CoupleTrailer();
    for (int i = 0; i < 150; ++i) game.Frame();
    EXPECT_NE(hitch->SelfJoint(), nullptr);
    EXPECT_FALSE(record->controllerComp->IsTrailerBroken());
    EXPECT_EQ(MissionsManager::Instance()->ActiveMission(), job) << "the same job carries on";
    EXPECT_EQ(job->electedTargetLocationTransform, dropOff);
}

}  // namespace
}  // namespace hv::app
