// The screens a player meets from the first launch, played through the on-screen buttons of the
// assembled game: consent question, menu, level select, truck selection, the road.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/autopilot/screen_tap.h"
#include "app/in_process_game.h"
#include "core/content/content_loader.h"
#include "core/game/game_manager.h"
#include "core/screens/objective_banner.h"
#include "core/screens/screen_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/fuel_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_types.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs one routine for the test and says when it has finished.
class RoutineHost : public Component {
public:
    void Run(World& world, std::string action, bool* tapped, bool* done) {
        StartRoutine(TapThenSay(world, std::move(action), tapped, done));
    }

private:
    static Routine TapThenSay(World& world, std::string action, bool* tapped, bool* done) {
        co_await TapButton(world, action, tapped);
        *done = true;
    }
};

// Taps the shown button with that action as a finger would; false when none is shown.
bool TapAndWait(World& world, const std::string& action) {
    bool tapped = false;
    bool done = false;
    GameObject& host = world.CreateObject("tap");
    host.AddComponent<RoutineHost>().Run(world, action, &tapped, &done);
    for (int i = 0; i < 10 && !done; ++i) world.Frame(kFrame);
    world.Frame(kFrame);
    world.Frame(kFrame);
    world.Destroy(host);
    return tapped;
}

bool Shown(core::ScreenType screen) {
    const core::ScreenManager* screens = core::ScreenManager::Instance();
    return screens != nullptr && screens->IsScreenActive(screen);
}

// A data folder made before the game that uses it (bases are built in the order they are listed).
struct FreshProfile {
    test::TempDir data{"flow"};
};

// The whole game scene on a fresh profile, nothing entered: what a first launch shows.
class FirstLaunch : private FreshProfile, public InProcessGame {
public:
    FirstLaunch() : InProcessGame(kNoMap, 7, HAULVANE_CONTENT_DIR, data.path(), false) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Tap(const std::string& action) { return TapAndWait(world, action); }
};

TEST(GameFlowTest, FirstLaunchReachesMapOneThroughTheMenus) {
    FirstLaunch game;
    using core::ScreenType;
    EXPECT_TRUE(Shown(ScreenType::AdPersonalisation)) << "the consent question comes first";
    EXPECT_FALSE(Shown(ScreenType::TruckSelect));

    ASSERT_TRUE(game.Tap("AdPersonalisationContinuePersonalised"));
    EXPECT_TRUE(Shown(ScreenType::Menu));
    ASSERT_TRUE(game.Tap("GoLevelSelect"));
    EXPECT_TRUE(Shown(ScreenType::LevelSelect));

    // Back from each step and forward again.
    ASSERT_TRUE(game.Tap("GoBack"));
    EXPECT_TRUE(Shown(ScreenType::Menu));
    ASSERT_TRUE(game.Tap("GoLevelSelect"));
    ASSERT_TRUE(game.Tap("StartGameMap2"));
    EXPECT_TRUE(Shown(ScreenType::TruckSelect));
    ASSERT_TRUE(game.Tap("GoBack"));
    EXPECT_TRUE(Shown(ScreenType::LevelSelect));
    ASSERT_TRUE(game.Tap("StartGameMap2"));
    ASSERT_TRUE(game.Tap("PlayPressedOnTruckWithParam"));

    const core::GameManager* gm = core::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    for (int f = 0; f < 900 && gm->Flow().State() != core::GameState::InMap; ++f) game.Frames(1);
    EXPECT_EQ(gm->Flow().State(), core::GameState::InMap);
    EXPECT_EQ(gm->Flow().ActiveMapId(), 1);
    EXPECT_TRUE(Shown(ScreenType::Ingame));
}

TEST(GameFlowTest, RunningDryStopsOnTheOutOfFuelScreenAndRefuelDrivesOn) {
    test::TempDir data("flow-fuel");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    driving::FuelManager* fuel = driving::FuelManager::Instance();
    const core::GameManager* gm = core::GameManager::Instance();
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(gm, nullptr);
    fuel->SetFuel(0.001f);
    fuel->DrainFuel(0.01f);
    game.Frame();
    ASSERT_TRUE(Shown(core::ScreenType::OutOfFuel));
    EXPECT_TRUE(gm->Flow().IsPaused());
    EXPECT_EQ(game.world.time().timeScale, 0.0f);

    fuel->SetFuel(0.5f);  // whatever the tank holds now, the refuel fills it
    ASSERT_TRUE(TapAndWait(game.world, "DoRefuel"));
    EXPECT_FALSE(Shown(core::ScreenType::OutOfFuel));
    EXPECT_TRUE(Shown(core::ScreenType::Ingame));
    EXPECT_FALSE(gm->Flow().IsPaused());
    EXPECT_EQ(game.world.time().timeScale, 1.0f);
    EXPECT_EQ(fuel->RemainingFuel(), fuel->maxFuel);
}

TEST(GameFlowTest, FirstDriveMarksTheNearestTrailerAndKeepsItsObjectiveOnScreen) {
    test::TempDir data("flow-objective");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    for (int f = 0; f < 10 * 60; ++f) game.Frame();  // well after the entry notice has faded
    const core::ScreenManager* screens = core::ScreenManager::Instance();
    ASSERT_NE(screens, nullptr);
    GameObject* ingame = screens->screenObj[static_cast<std::size_t>(core::ScreenType::Ingame)];
    const auto* banner = ingame->GetComponent<core::ObjectiveBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->panel->activeInHierarchy()) << "the objective is still on screen";

    hud::MinimapManager* minimap = hud::MinimapManager::Instance();
    ASSERT_NE(minimap, nullptr);
    ASSERT_EQ(minimap->MarkerCount(hud::kTrailerMarkerType), 1);
    const glm::vec3 marked = minimap->Marker(hud::kTrailerMarkerType, 0)->position;
    core::VehicleSeam* truck = core::VehicleManagerSeam::Instance()->GetActiveVehicle();
    ASSERT_NE(truck, nullptr);
    const glm::vec3 at = truck->VehicleTransform()->position();
    EXPECT_LT(glm::distance(glm::vec2(marked.x, marked.z), glm::vec2(at.x, at.z)), 80.0f)
        << "a trailer of the yard the truck stands in";
}

TEST(GameFlowTest, EveryMapStartsTheTruckStraightInFrontOfATrailer) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    ASSERT_FALSE(content.maps.empty());
    for (const content::MapDef& map : content.maps) {
        const glm::vec3 spawn = map.spawn.position;
        bool linedUp = false;
        for (const content::TrailerSpotDef& spot : map.yard.trailerSpots) {
            // Both face the gate along the yard's z axis; the trailer waits a short reverse behind.
            const float behind = std::abs(spot.pose.position.z - spawn.z);
            if (std::abs(spot.pose.position.x - spawn.x) < 0.5f && spot.pose.yaw == map.spawn.yaw &&
                behind < 40.0f)
                linedUp = true;
        }
        EXPECT_TRUE(linedUp) << map.name;
    }
}

}  // namespace
}  // namespace hv::app
