// A rig bent past what can be backed is straightened up (pulled forward against the fold) and then backed,
// instead of the backing giving up where it stands: the autopilot's way out of a folded rig at a junction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/rig_state.h"
#include "app/in_process_game.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

// Signed yaw (radians) of the truck's nose from the trailer's: what the hitch is bent by.
float Fold(const Transform& truck, const Transform& trailer) {
    const glm::vec3 f = Flat(truck.forward()), t = Flat(trailer.forward());
    return std::atan2(t.z * f.x - t.x * f.z, glm::dot(f, t));
}

Routine RunBackUp(Autopilot& pilot, float metres, bool* done) {
    co_await pilot.BackUp(metres);
    *done = true;
}

// The rig coupled with the truck turned `bend` radians off the trailer's line (hitch on the kingpin), an
// autopilot beside it with nothing of its own to do.
struct BentRig {
    test::TempDir data{"straighten-up"};
    InProcessGame game{0, 3, HAULVANE_CONTENT_DIR, data.path(), false};
    std::shared_ptr<driving::TrailerData> record;
    Autopilot* pilot = nullptr;

    explicit BentRig(float bend) {
        const auto& trailers = driving::TrailersManager::Instance()->trailers;
        const auto it = std::find_if(trailers.begin(), trailers.end(), [](const auto& r) {
            return r->isAttachable && r->containerGo != nullptr;
        });
        if (it == trailers.end()) return;
        const Transform& kingpin = (*it)->containerGo->transform();
        driving::TrailerHandler* hitch = driving::TrailerCouplingManager::Instance()->ActiveHandler();
        const glm::quat heading = kingpin.rotation() * glm::angleAxis(bend, glm::vec3(0, 1, 0));
        const glm::vec3 hitchLocal{0.0f, hitch->containerUpwardPos, hitch->containerForwardPos};
        driving::VehicleManager* roster = driving::VehicleManager::Instance();
        roster->SpawnVehicle(
            roster->GetActiveVehicleData(),
            kingpin.position() + kingpin.rotation() * glm::vec3(0, 0, 0.5f) - heading * hitchLocal, heading);
        for (int i = 0; i < 15; ++i) game.Frame();
        if (!driving::TrailerCouplingManager::Instance()->LinkTrailer()) return;
        for (int i = 0; i < 120; ++i) game.Frame();
        if (hitch->SelfJoint() == nullptr) return;
        record = *it;
        pilot = &game.world.CreateObject("Autopilot").AddComponent<Autopilot>();
        pilot->playOnStart = false;
    }
    float fold() const { return Fold(*TruckTransform(), record->containerGo->transform()); }
    // Backs `metres` and reports the fastest backwards speed on the way.
    float BackUp(float metres) {
        bool done = false;
        pilot->StartRoutine(RunBackUp(*pilot, metres, &done));
        float fastestBack = 0.0f;
        for (int i = 0; i < 60 * 90 && !done; ++i) {
            game.Frame();
            fastestBack = std::min(fastestBack, TruckSpeed());
        }
        EXPECT_TRUE(done);
        return fastestBack;
    }
};

TEST(AutopilotStraightenUp, BacksARigFoldedPastTheLimitAfterPullingItStraight) {
    log::Init(spdlog::level::warn);
    // Bent beyond what backing may take, either way (backing would fold it into the hitch's stop).
    for (const float bend : {1.0f, -1.0f}) {
        SCOPED_TRACE(bend);
        BentRig rig(bend);
        ASSERT_NE(rig.pilot, nullptr);
        ASSERT_GT(std::abs(rig.fold()), 0.95f);
        const float fastestBack = rig.BackUp(10.0f);
        EXPECT_FALSE(rig.record->controllerComp->IsTrailerBroken());
        EXPECT_LT(std::abs(rig.fold()), 0.85f);
        // It did back, once straight: a backing that gave up at the fold never rolls backwards.
        EXPECT_LT(fastestBack, -0.5f);
    }
}

TEST(AutopilotStraightenUp, BackingASlightlyBentRigBringsItInLine) {
    log::Init(spdlog::level::warn);
    // Bent as a corner leaves it: backed with the wheel straight it folds on into the hitch's stop.
    for (const float bend : {0.7f, -0.7f}) {
        SCOPED_TRACE(bend);
        BentRig rig(bend);
        ASSERT_NE(rig.pilot, nullptr);
        const glm::vec3 from = TruckTransform()->position();
        rig.BackUp(12.0f);
        EXPECT_LT(std::abs(rig.fold()), 0.45f);
        EXPECT_GT(glm::distance(TruckTransform()->position(), from), 8.0f);
    }
}

}  // namespace
}  // namespace hv::app
