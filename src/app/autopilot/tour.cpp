/*
 * Plays a fixed route through the game and records each stage as a step. Play runs as a routine
 * over many frames: it walks the screens with one ScreenWalker, hands each map to a temporary
 * Autopilot through Deliver and checks the pause screen in between. A stage that fails leaves its
 * reason in failed and the later ones are skipped. RunTour drives the frames until finished is set
 * or the budget runs out, then turns failed into the exit code.
 */
#include "app/autopilot/tour.h"

#include <cstdio>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autoplay_loop.h"
#include "app/autopilot/rig_state.h"
#include "app/autopilot/screen_tap.h"
#include "app/autopilot/screen_walk.h"
#include "core/game/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::app {
namespace {

// Each walk gets this limit anew; it is not shared by the whole tour.
constexpr float kWalkSeconds = 90.0f;  // real time to find the way from one stage to the next

}  // namespace

void Tour::Step(const std::string& text) {
    const std::string line = text + " (cash " + std::to_string(Cash()) + ")";
    log::Info("tour: {}", line);
    // Printed at once: when the game crashes, the last lines say where the tour was.
    std::printf("tour: %s\n", line.c_str());
    std::fflush(stdout);
    steps.push_back(line);
}

void Tour::Start() {
    StartRoutine(Play());
}

// Runs one autopilot on an object of its own and waits for it a frame at a time. Its steps reach
// the tour only after it has finished, and they are copied before the object that holds the report
// is destroyed.
Routine Tour::Deliver(int map, bool* delivered) {
    *delivered = false;
    GameObject& holder = world().CreateObject("Tour Autopilot");
    pilot_ = &holder.AddComponent<Autopilot>();
    pilot_->deliveries = 1;
    while (!pilot_->finished) co_await NextFrame{};
    for (const std::string& step : pilot_->report.steps) Step("map " + std::to_string(map) + ": " + step);
    *delivered = pilot_->report.deliveriesDone == 1;
    if (!*delivered)
        failed = "no delivery on map " + std::to_string(map) + ": " + pilot_->report.stoppedBecause;
    // Cleared before the holder goes, so the pointer does not outlast the component.
    pilot_ = nullptr;
    world().Destroy(holder);
    co_await NextFrame{};
}

Routine Tour::Play() {
    const core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr) {
        failed = "no game manager in the scene";
        finished = true;
        co_return;
    }
    // The first frames put up the first-launch screens; a player looks before tapping.
    co_await WaitForSecondsRealtime{1.0f};
    Step(game->IsFirstSession() ? "first launch"
                                : "not a first launch (the data folder holds an earlier run)");
    ScreenWalker walker(world());
    // Counts the trail entries already turned into steps, so that report adds only new ones when
    // the same walker is used for several walks.
    std::size_t shown = 0;
    // Screens and taps of the walk so far, as steps.
    const auto report = [&] {
        for (; shown < walker.trail.size(); ++shown) Step(walker.trail[shown]);
    };
    struct Stage {
        WalkGoal goal;
        const char* name;
    };
    const Stage toLevels{{WalkGoal::Kind::LevelSelect, 0}, "the level select"};
    const Stage toMap1{{WalkGoal::Kind::PlayMap, 1}, "driving on map 1"};
    const Stage toMenu{{WalkGoal::Kind::Menu, 0}, "the menu"};
    const Stage toMap0{{WalkGoal::Kind::PlayMap, 0}, "driving on map 0"};
    bool reached = false, delivered = false;
    // This lambda is a coroutine and uses its captures and the stage reference after it suspends.
    // The stages and the lambda are named locals of Play, which stay alive across each co_await; a
    // temporary stage would need more care.
    const auto walk = [&](const Stage& stage) -> Routine {
        // The walker's problems pile up over all walks, so only those from this index on belong to
        // this one.
        const std::size_t problemsBefore = walker.problems.size();
        co_await walker.WalkTo(stage.goal, kWalkSeconds, &reached);
        report();
        for (std::size_t i = problemsBefore; i < walker.problems.size(); ++i) {
            Step("problem: " + walker.problems[i]);
            // A problem marks the tour as failed but does not stop it, and the first one is kept.
            // A walk that misses its goal replaces that reason below.
            if (failed.empty()) failed = walker.problems[i] + " (on the way to " + stage.name + ")";
        }
        if (reached)
            Step(std::string("reached ") + stage.name);
        else
            failed = std::string("could not reach ") + stage.name + " from " + walker.stuckOn;
    };
    co_await walk(toLevels);
    if (reached) co_await walk(toMap1);
    if (reached) co_await Deliver(1, &delivered);
    if (reached && delivered) {
        bool tapped = false;
        co_await TapButton(world(), "PauseGame", &tapped);
        // Waits in real time because a pause sets timeScale to 0, which holds game time still.
        co_await WaitForSecondsRealtime{0.5f};
        if (!tapped || FrontScreen() != core::ScreenType::Pause || world().time().timeScale != 0.0f) {
            failed =
                std::string("the pause button ") + (tapped ? "did not pause the game" : "is not on screen");
        } else {
            Step("paused");
            co_await walk(toMenu);
            if (reached) co_await walk(toMap0);
            if (reached) co_await Deliver(0, &delivered);
        }
    }
    report();
    // Set on failure too, since RunTour waits for this flag and not for success.
    finished = true;
}

// Returns 2 for a wrong command line, 1 for a failed tour and 0 when every stage worked.
int RunTour(World& world, Platform& platform, const AppOptions& options) {
    if (options.map >= 0) {
        log::Error("--autoplay tour starts from the first screen and finds the maps itself; leave out --map");
        return 2;
    }
    Tour& tour = world.CreateObject("Tour").AddComponent<Tour>();
    // Two deliveries and the walks between them; a map entry alone takes seconds.
    const std::uint64_t budget = options.frames.value_or(2u * 25u * 60u * 60u);
    RunFramesUntil(world, platform, options, budget, [&] { return tour.finished; });
    if (!tour.finished && tour.failed.empty()) tour.failed = "frame budget used up";
    std::printf("tour: %s, cash %d\n",
                tour.failed.empty() ? "every stage done" : ("failed: " + tour.failed).c_str(), Cash());
    std::fflush(stdout);
    return tour.failed.empty() ? 0 : 1;
}

}  // namespace hv::app
