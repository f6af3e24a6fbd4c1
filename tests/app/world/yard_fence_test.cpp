// A truck driven flat out into the yard's fence stops at it: the fence's collider is deep enough that
// one physics step at speed cannot carry the truck through the thin mesh that is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/in_process_game.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

TEST(YardFence, ATruckFlatOutIntoTheFenceStopsShortOfItsMesh) {
    log::Init(spdlog::level::warn);
    test::TempDir data("yard-fence");
    InProcessGame game(0, 3, HAULVANE_CONTENT_DIR, data.path());
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    ASSERT_NE(roster, nullptr);
    core::VehicleSeam* truck = roster->GetActiveVehicle();
    ASSERT_NE(truck, nullptr) << "map 0 was not entered";
    // Map 0's yard: its far fence runs along z = 471 (the gate is on the other side); the starter
    // truck's nose is 3.4 m ahead of its origin.
    constexpr float kFenceLine = 471.0f, kNose = 3.4f;
    roster->SpawnVehicle(*truck, {-1100.0f, 0.1f, kFenceLine - 120.0f}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 30; ++i) game.Frame();
    Transform* at = truck->VehicleTransform();
    float deepest = -1e9f;
    for (int i = 0; i < 600; ++i) {
        game.input.SetAxis("right_trigger", 1.0f);
        game.Frame();
        deepest = std::max(deepest, at->position().z + kNose);
    }
    EXPECT_GT(deepest, kFenceLine - 1.0f) << "the truck never reached the fence";
    EXPECT_LT(deepest, kFenceLine - 0.1f) << "the truck's nose went into the fence";
}

}  // namespace
}  // namespace hv::app
