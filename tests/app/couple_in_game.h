#pragma once

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "app/in_process_game.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"

namespace hv::app {

// Puts the active truck's hitch just ahead of the first attachable yard trailer's kingpin, presses
// link and waits out the slide onto the hitch; the coupled trailer's record, or nothing on a failure.
inline std::shared_ptr<driving::TrailerData> CoupleFirstYardTrailer(InProcessGame& game) {
    driving::TrailerHandler* hitch = driving::TrailerCouplingManager::Instance()->ActiveHandler();
    const auto& trailers = driving::TrailersManager::Instance()->trailers;
    const auto it = std::find_if(trailers.begin(), trailers.end(),
                                 [](const auto& r) { return r->isAttachable && r->containerGo != nullptr; });
    if (hitch == nullptr || it == trailers.end()) return nullptr;
    const Transform& kingpin = (*it)->containerGo->transform();
    const glm::quat heading = kingpin.rotation();
    const glm::vec3 hitchLocal{0.0f, hitch->containerUpwardPos, hitch->containerForwardPos};
    driving::VehicleManager* roster = driving::VehicleManager::Instance();
    roster->SpawnVehicle(roster->GetActiveVehicleData(),
                         kingpin.position() + heading * glm::vec3(0, 0, 0.5f) - heading * hitchLocal,
                         heading);
    for (int i = 0; i < 15; ++i) game.Frame();  // a scan
    if (!driving::TrailerCouplingManager::Instance()->LinkTrailer()) return nullptr;
    for (int i = 0; i < 120; ++i) game.Frame();
    return hitch->SelfJoint() != nullptr ? *it : nullptr;
}

}  // namespace hv::app
