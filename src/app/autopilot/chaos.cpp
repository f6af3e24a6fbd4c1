/*
 * Plays random actions on one map until its game time is spent, then turns whatever broke into a
 * return code. RunChaos creates a ChaosPlayer, fills in its seed, map and length, and runs frames
 * until `finished` is set or the frame budget ends. Start seeds the generator, makes the pilot and
 * the screen walker and launches Play, which repeats one cycle: weighted choice, action, way back
 * to driving, checks, short idle. Pilot, walker, generator and the list of breaks are shared by
 * these steps, so each action is awaited to its end before the next is chosen.
 */
#include "app/autopilot/chaos.h"

#include <cstdio>
#include <functional>

#include <fmt/format.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autoplay_loop.h"
#include "app/autopilot/rig_state.h"
#include "core/game/game_manager.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "driving/missions/missions_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hud/minimap/lane_route.h"

namespace hv::app {
namespace {

constexpr float kScreenSeconds = 45.0f;  // real time to get back to driving after an action

// With no missions manager this reads as no job, so "haul" is simply left out of the draw.
bool HasJob() {
    const driving::MissionsManager* missions = driving::MissionsManager::Instance();
    return missions != nullptr && missions->GetCurrentActiveMission() != nullptr;
}

bool Coupled() {
    const core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
    return trucks != nullptr && trucks->IsActiveVehicleCoupled();
}

}  // namespace

float ChaosPlayer::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

// Both ends are inclusive, so the result runs from 0 to count - 1; count must be at least 1, or
// the range is invalid.
int ChaosPlayer::Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(rng_);
}

void ChaosPlayer::Note(const std::string& text) {
    const std::string line = fmt::format("{:6.1f} s  {}", played_, text);
    log::Info("chaos: {}", line);
    // Printed at once: when the game crashes, the last lines say what the player was doing.
    std::printf("chaos: %s\n", line.c_str());
    std::fflush(stdout);
    journal.push_back(line);
}

// Adds scaled time, so the clock that ends the run and stamps the journal stands still while the
// game's time scale is 0.
void ChaosPlayer::Update() {
    played_ += time().deltaTime;
}

// RunChaos sets the public fields after adding the component, and this reads `seed`, so it has to
// run after that. Play uses both pilot_ and walker_, so they are made before the routine is
// started.
void ChaosPlayer::Start() {
    rng_.seed(seed);
    GameObject& holder = world().CreateObject("Chaos Autopilot");
    pilot_ = &holder.AddComponent<Autopilot>();
    pilot_->playOnStart = false;
    pilot_->coupleAttempts = 1;
    walker_ = std::make_unique<ScreenWalker>(world());
    StartRoutine(Play());
}

// Counts unscaled time, so it ends even if the game is paused. The pedals are worked out again
// each frame because the speed they have to stop changes as the truck slows.
Routine ChaosPlayer::Idle(float seconds) {
    for (float t = 0.0f; t < seconds; t += time().unscaledDeltaTime) {
        pilot_->Apply(StoppingPedals(TruckSpeed()));
        co_await NextFrame{};
    }
}

// The skill runs as a routine of the pilot while this one watches it frame by frame, which is what
// lets a skill be cut off midway. A skill cut off at the limit leaves its last pedals applied, so
// they are cleared after it is stopped.
Routine ChaosPlayer::Borrow(Routine skill, float seconds) {
    const RoutineHandle handle = pilot_->StartRoutine(std::move(skill));
    for (float t = 0.0f; t < seconds && world().routines().IsRunning(handle); t += time().unscaledDeltaTime)
        co_await NextFrame{};
    pilot_->StopRoutine(handle);
    pilot_->Apply({});
}

// `after` may refer to a temporary string made at the call, so await this routine in the same
// expression that creates it, as Play does. The lengths of the walker's two lists are taken before
// the walk, so that only the entries this walk adds are noted or reported.
Routine ChaosPlayer::BackToDriving(const std::string& after) {
    bool reached = false;
    const std::size_t from = walker_->trail.size();
    const std::size_t problemsBefore = walker_->problems.size();
    co_await walker_->WalkTo({WalkGoal::Kind::PlayMap, map}, kScreenSeconds, &reached);
    for (std::size_t i = from; i < walker_->trail.size(); ++i) Note("  " + walker_->trail[i]);
    for (std::size_t i = problemsBefore; i < walker_->problems.size(); ++i)
        checks.Break(InvariantChecker::kTimeScale, after, played_, walker_->problems[i]);
    if (!reached) checks.Break(InvariantChecker::kScreens, after, played_, walker_->stuckOn);
}

Routine ChaosPlayer::Play() {
    // `--map` enters the map after the first frame; then on to driving, as the player would.
    const auto entered = [this] {
        const core::GameManager* game = core::GameManager::Instance();
        return game != nullptr && game->Flow().State() == core::GameState::InMap &&
               game->Flow().ActiveMapId() == map;
    };
    // Waits at most 30 s of unscaled time. Running out is not a failure yet: the loop below then
    // tries to reach the map through the screens.
    for (float t = 0.0f; t < 30.0f && !entered(); t += time().unscaledDeltaTime) co_await NextFrame{};
    // Needs both a truck and the playing state, and walks again if a walk reports success while
    // either is still absent. Only a walk that fails ends the run here, with `finished` set so
    // that RunChaos stops pumping frames.
    while (TruckTransform() == nullptr || !Playing(world())) {
        bool reached = false;
        co_await walker_->WalkTo({WalkGoal::Kind::PlayMap, map}, kScreenSeconds, &reached);
        if (!reached) {
            checks.Break(InvariantChecker::kScreens, "start", played_,
                         "never got to drive: " + walker_->stuckOn);
            finished = true;
            co_return;
        }
    }
    // Taken before the first action can couple a trailer, because CheckOwnPower later compares an
    // uncoupled truck with these figures.
    checks.RememberOwnPower();
    Note(fmt::format("driving on map {}, seed {}", map, seed));

    // `possible` is asked anew before every draw, and `weight` counts only against the other
    // actions open at that moment. `run` makes a fresh routine each time it is called.
    struct Action {
        const char* name;
        int weight;
        std::function<bool()> possible;
        std::function<Routine()> run;
    };
    const auto always = [] { return true; };
    const bool wraps = map == 0;
    // The entries that are always possible weigh 33 together, so `open` is never empty and the
    // total never 0, which both Pick and open.front() below rely on. The order matters too: the
    // same seed picks different actions if entries are moved or their weights changed.
    const std::vector<Action> actions{
        {"couple a trailer", 4, [] { return !Coupled(); }, [this] { return CoupleTrailer(); }},
        {"haul", 6, [] { return HasJob(); }, [this] { return HaulForAWhile(); }},
        {"flip", 2, always, [this] { return TapIngameButton("FlipVehicle"); }},
        {"respawn cargo", 2, always, [this] { return RespawnCargo(); }},
        {"unlink", 3, [] { return Coupled(); }, [this] { return TapIngameButton("UnlinkTrailer"); }},
        {"link", 3, always, [this] { return TapIngameButton("RepairTrailer"); }},
        {"repair trailer (bumper)", 2, always, [this] { return ControllerButton("right_bumper"); }},
        {"siren", 2, always, [this] { return ToggleSiren(); }},
        {"camera", 2, always, [this] { return TapIngameButton("NextCameraAngle"); }},
        {"camera (controller)", 1, always, [this] { return ControllerButton("btn_top"); }},
        {"radio", 2, always, [this] { return AskTheRadio(); }},
        {"change controls", 1, always, [this] { return TapIngameButton("ChangeControls"); }},
        {"change truck", 3, always, [this] { return ChangeTruck(); }},
        {"drive into water", 2, always, [this] { return DriveIntoWater(); }},
        {"over the edge", 3, [wraps] { return wraps; }, [this] { return DriveOverTheEdge(); }},
        {"run dry", 1, always, [this] { return RunDry(); }},
        {"ram traffic", 3, always, [this] { return RamTraffic(); }},
        {"pause and resume", 3, always, [this] { return PauseAndResume(); }},
        {"back key", 2, always, [this] { return ControllerButton("btn_select"); }},
        {"lose focus", 2, always, [this] { return LoseFocus(); }},
    };
    // The time is looked at only between actions, so one already under way runs to its own end
    // past playSeconds.
    while (played_ < playSeconds) {
        int total = 0;
        std::vector<const Action*> open;
        for (const Action& a : actions)
            if (a.possible()) {
                open.push_back(&a);
                total += a.weight;
            }
        // The roll walks down the open list, taking off each weight it passes. Uncoupled, with no
        // job and on map 0, the total is 40: a roll of 5 passes "couple a trailer" (4), leaves 1,
        // and 1 < 2 picks "flip".
        int roll = Pick(total);
        const Action* chosen = open.front();
        for (const Action* a : open) {
            if (roll < a->weight) {
                chosen = a;
                break;
            }
            roll -= a->weight;
        }
        ++actionsTaken[chosen->name];
        Note(chosen->name);
        co_await chosen->run();
        // Only breaks added by the way back count as stuck. The count is compared before CheckAll
        // runs, so a broken invariant found there is recorded and the run goes on.
        const std::size_t breaksBefore = checks.breaks().size();
        co_await BackToDriving(chosen->name);
        const bool stuck = checks.breaks().size() > breaksBefore;
        checks.CheckAll(world(), chosen->name, played_);
        // Nothing more can be tried from a screen that cannot be left.
        if (stuck) break;
        // A moment of ordinary driving before the next idea.
        co_await Idle(Uniform(0.2f, 1.5f));
    }
    pilot_->Apply({});
    finished = true;
}

// Returns 2 when no map is given, 1 when anything broke and 0 otherwise, so a caller can tell a
// wrong call from a failed run.
int RunChaos(World& world, Platform& platform, const AppOptions& options) {
    if (options.map < 0) {
        log::Error("--autoplay chaos plays on one map: give it --map N");
        return 2;
    }
    ChaosPlayer& chaos = world.CreateObject("Chaos").AddComponent<ChaosPlayer>();
    chaos.seed = options.chaosSeed;
    chaos.map = options.map;
    chaos.playSeconds = static_cast<float>(options.chaosMinutes * 60.0);
    // Pauses and loading screens stop game time; the run as a whole gets three times as long.
    const double dt = options.fixedDt > 0.0 ? options.fixedDt : 1.0 / 60.0;
    // An explicit frame count wins. Otherwise 2 minutes at 1/60 s a frame give 2 * 60 * 3 * 60 =
    // 21600 frames, and 600 more for starting up.
    const std::uint64_t budget =
        options.frames.value_or(static_cast<std::uint64_t>(options.chaosMinutes * 60.0 * 3.0 / dt) + 600u);
    RunFramesUntil(world, platform, options, budget, [&] { return chaos.finished; });
    // Running out of frames is recorded as a break, so a run that hangs cannot return 0.
    if (!chaos.finished)
        chaos.checks.Break(InvariantChecker::kScreens, "the whole run", chaos.played(),
                           "the run's frame budget was used up before its game time");

    int taken = 0;
    std::string counts;
    for (const auto& [name, count] : chaos.actionsTaken) {
        taken += count;
        counts += fmt::format("{}{} x{}", counts.empty() ? "" : ", ", name, count);
    }
    std::printf("chaos: map %d, seed %llu: %d actions in %.0f s of game time (%s)\n", options.map,
                static_cast<unsigned long long>(options.chaosSeed), taken, chaos.played(), counts.c_str());
    const auto& breaks = chaos.checks.breaks();
    std::map<std::string, int> perRule;
    for (const InvariantBreak& b : breaks) ++perRule[b.invariant];
    for (const auto& [rule, count] : perRule)
        std::printf("chaos: broken %d times: %s\n", count, rule.c_str());
    std::printf("chaos: %zu invariant breaks\n", breaks.size());
    std::fflush(stdout);
    return breaks.empty() ? 0 : 1;
}

}  // namespace hv::app
