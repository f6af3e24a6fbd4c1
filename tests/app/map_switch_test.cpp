// A launch builds the scenery of the map the player enters and no other; switching maps through the
// menu builds the other one when it is first picked, and the truck lands on solid ground each time.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/screen_tap.h"
#include "app/couple_in_game.h"
#include "app/in_process_game.h"
#include "app/world/map_scenery.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

// Carries the coroutine that performs a tap, since a routine is started from a component. The two
// flags belong to the caller and must outlive the routine, which writes to them through the
// pointers.
class TapHost : public Component {
public:
    void Run(World& world, std::string action, bool* tapped, bool* done) {
        StartRoutine(Tap(world, std::move(action), tapped, done));
    }

private:
    static Routine Tap(World& world, std::string action, bool* tapped, bool* done) {
        co_await TapButton(world, action, tapped);
        *done = true;
    }
};

// A base class of its own, listed before InProcessGame, because bases are built in order and the
// game's constructor already needs the folder's path.
struct Profile {
    test::TempDir data{"map-switch"};
};

class MapSwitch : private Profile, public InProcessGame {
public:
    explicit MapSwitch(int map) : InProcessGame(map, 5, HAULVANE_CONTENT_DIR, data.path(), false) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Starts the tap on a temporary object and runs up to 10 frames until the routine reports that
    // it is done, then 2 more so the game can react to the press before the caller looks at it.
    // The result is what TapButton reported, or false if it had not reported by then.
    bool Tap(const std::string& action) {
        bool tapped = false;
        bool done = false;
        GameObject& host = world.CreateObject("tap");
        host.AddComponent<TapHost>().Run(world, action, &tapped, &done);
        for (int i = 0; i < 10 && !done; ++i) Frame();
        Frames(2);
        world.Destroy(host);
        return tapped;
    }

    // The lookup includes inactive objects because the root of a map that is not being played is
    // switched off. The name must match the one the root was created with, and a map index out of
    // range throws.
    GameObject* Root(int map) {
        const content::MapDef& def = content.maps.at(static_cast<std::size_t>(map));
        return world.FindIncludingInactive("Map " + std::to_string(def.id) + " " + def.name);
    }

    // A missing root or a missing scenery component also counts as not built.
    bool SceneryBuilt(int map) {
        GameObject* root = Root(map);
        const MapScenery* scenery = root != nullptr ? root->GetComponent<MapScenery>() : nullptr;
        return scenery != nullptr && scenery->IsBuilt();
    }

    // Pause, the menu, the level select and the truck select's drive button, as a player taps them.
    void SwitchThroughMenu(const char* startMap) {
        // A failed ASSERT leaves only this helper, so the calling test carries on with its next
        // line.
        ASSERT_TRUE(Tap("PauseGame"));
        ASSERT_TRUE(Tap("ShowMainMenu"));
        ASSERT_TRUE(Tap("GoLevelSelect"));
        ASSERT_TRUE(Tap(startMap));
        ASSERT_TRUE(Tap("PlayPressedOnTruckWithParam"));
        // Entering a map takes a varying number of frames, so this waits for it, up to 900.
        for (int f = 0; f < 900 && !InMap(); ++f) Frame();
        ASSERT_TRUE(InMap()) << startMap;
    }

    // Two seconds after entering, the truck stands on that map's ground near its spawn point: it would
    // fall through a map whose ground and roads were never built.
    void ExpectTruckStandsOn(int map) {
        GameObject* root = Root(map);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->activeSelf());
        EXPECT_TRUE(SceneryBuilt(map));
        Frames(120);
        EXPECT_FALSE(core::GameManager::Instance()->Flow().IsPaused())
            << "map " << map << ": the road is shown with the clock stopped";
        core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
        core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
        ASSERT_NE(truck, nullptr);
        const glm::vec3 at = truck->VehicleTransform()->position();
        const glm::vec3 spawn = content.maps[static_cast<std::size_t>(map)].spawn.position;
        // Compares x and z only, leaving height to the next check with its tighter limit, so a
        // fall is told apart from driving off.
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spawn.x, spawn.z)), 30.0f) << "map " << map;
        EXPECT_NEAR(at.y, spawn.y, 3.0f) << "map " << map << ": the truck fell or was thrown";
    }
};

TEST(MapSwitchTest, TheMenuBuildsOnlyTheMapOfItsYard) {
    MapSwitch game(InProcessGame::kNoMap);
    EXPECT_TRUE(game.SceneryBuilt(0)) << "the truck selection's showroom stands in map 0's yard";
    EXPECT_FALSE(game.SceneryBuilt(1));
}

// Goes from map 0 to 1 and back, so the last step covers returning to a map that was switched off.
// The button names count from 1, so StartGameMap2 enters map 1.
TEST(MapSwitchTest, EnteringAMapBuildsItAloneAndTheOtherWhenPicked) {
    MapSwitch game(0);
    game.ExpectTruckStandsOn(0);
    EXPECT_FALSE(game.SceneryBuilt(1)) << "map 1 is built only once the player picks it";

    game.SwitchThroughMenu("StartGameMap2");
    game.ExpectTruckStandsOn(1);
    EXPECT_FALSE(game.Root(0)->activeSelf());

    game.SwitchThroughMenu("StartGameMap1");
    game.ExpectTruckStandsOn(0);
    EXPECT_FALSE(game.Root(1)->activeSelf());
}

TEST(MapSwitchTest, SwitchingWithATrailerCoupledLeavesItBehind) {
    MapSwitch game(0);
    // Proves that a trailer was coupled before the switch; without it the null joints expected
    // below would show nothing.
    ASSERT_NE(CoupleFirstYardTrailer(game), nullptr);

    game.SwitchThroughMenu("StartGameMap2");
    game.ExpectTruckStandsOn(1);
    // Asks for the active handler again after the switch instead of keeping an earlier pointer.
    driving::TrailerHandler* hitch = driving::TrailerCouplingManager::Instance()->ActiveHandler();
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->SelfJoint(), nullptr) << "the map 0 trailer stays on map 0";

    game.SwitchThroughMenu("StartGameMap1");
    game.ExpectTruckStandsOn(0);
    // Coming back to map 0 must not couple the truck to the trailer it left there.
    EXPECT_EQ(driving::TrailerCouplingManager::Instance()->ActiveHandler()->SelfJoint(), nullptr);
}

}  // namespace
}  // namespace hv::app
