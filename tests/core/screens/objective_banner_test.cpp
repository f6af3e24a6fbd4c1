/*
 * Drives the in-game banner with fake managers and checks both when it shows and which hint it
 * gives. The panel is expected while the state is InMap with no trailer coupled and no job
 * running; the text then depends on whether the yard is near. The banner picks up changes in the
 * fakes on the next world frame, so a frame runs before the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/buttons/button_fakes.h"
#include "core/game/game_manager.h"
#include "core/screens/objective_banner.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "support/counting_preference_store.h"

namespace hv::core {
namespace {

// The first job's hint stays on the in-game screen until a trailer is coupled, and comes back whenever
// the truck is without a job again.
TEST(ObjectiveBannerTest, ShowsWhatToDoUntilATrailerIsCoupled) {
    test::CountingPreferenceStore store;
    ScopedInstance<PreferenceStore> storeScope(&store);
    test::ButtonWorld managers;
    World world;
    GameManager& game = world.CreateObject("game").AddComponent<GameManager>();
    ScreenManager& screens = BuildInterface(world, LoadScreensLogged(HAULVANE_CONTENT_DIR));
    GameObject* ingame = screens.screenObj[static_cast<std::size_t>(ScreenType::Ingame)];
    ASSERT_NE(ingame, nullptr);
    auto* banner = ingame->GetComponent<ObjectiveBanner>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->label, nullptr);
    ingame->SetActive(true);

    struct Case {
        GameState state;
        bool coupled;
        bool onJob;
        bool shown;
    };
    // The last case repeats the second, to show that the banner comes back after a coupling and a
    // job have hidden it. The first hides it by its state alone.
    for (const Case c :
         {Case{GameState::Initialised, false, false, false}, Case{GameState::InMap, false, false, true},
          Case{GameState::InMap, true, false, false}, Case{GameState::InMap, false, true, false},
          Case{GameState::InMap, false, false, true}}) {
        game.Flow().SetMapStateDirectly(c.state, 0, c.state == GameState::InMap ? 0 : -1);
        managers.roster.coupled = c.coupled;
        if (c.onJob)
            managers.missions.description = "Logs to the mill";
        else
            managers.missions.description.reset();
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(banner->panel->activeSelf(), c.shown)
            << "coupled " << c.coupled << " job " << c.onJob << " state " << static_cast<int>(c.state);
    }
    // The loop ends on a case that shows the banner, so its text can be read here; yard.close then
    // switches it to the other hint.
    EXPECT_EQ(banner->label->text(), ObjectiveBanner::kBackToYard) << "the fake truck is far from the yard";
    managers.yard.close = true;
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(banner->label->text(), ObjectiveBanner::kFindTrailer);
}

}  // namespace
}  // namespace hv::core
