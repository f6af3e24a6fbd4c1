#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/app_options.h"
#include "app/autopilot/invariants.h"
#include "app/autopilot/screen_walk.h"
#include "engine/core/component.h"

namespace hv {
class Platform;
class World;
}  // namespace hv
namespace hv::hud {
class LaneRoutePlanner;
}

namespace hv::app {

class Autopilot;

// Plays one map the way a restless player does: at random moments it does one of the things a player
// can do (every in-game and pause button, truck changes, water, the wrapping map's edge, an empty tank,
// ramming traffic, pausing, losing focus, ...), then gets back to driving through the screens' buttons and
// checks what must hold whatever happened. Its random numbers are its own, from the seed.
class ChaosPlayer : public Component {
public:
    std::uint64_t seed = 1;
    int map = 0;                 // the map it plays on (entered by `--map`)
    float playSeconds = 120.0f;  // game time; a pause stops it, the real clock of the run bounds it
    bool finished = false;

    std::map<std::string, int> actionsTaken;  // by action name
    std::vector<std::string> journal;         // each action with its time and outcome
    InvariantChecker checks;

    float played() const { return played_; }

    void Start() override;
    void Update() override;

private:
    Routine Play();
    // Gets back to driving on the map; a screen that cannot be left is a break.
    Routine BackToDriving(const std::string& after);

    // The actions. Each holds the controls for a while and ends by itself.
    Routine TapIngameButton(std::string action);
    Routine ToggleSiren();
    Routine AskTheRadio();
    Routine Answer();
    Routine RespawnCargo();
    Routine ControllerButton(std::string button);
    Routine CoupleTrailer();
    Routine HaulForAWhile();
    Routine ChangeTruck();
    Routine DriveIntoWater();
    Routine DriveOverTheEdge();
    Routine RunDry();
    Routine RamTraffic();
    Routine PauseAndResume();
    Routine LoseFocus();

    // Drives to `goal` along the lanes where it can and straight on from their end, for at most
    // `seconds`; stops early when `arrived` says so. A truck held up for long backs off once and gives up
    // the second time.
    Routine DriveTowards(glm::vec3 goal, float seconds, float cruise, std::function<bool()> arrived);
    // Runs one of the autopilot's skills for at most `seconds`.
    Routine Borrow(Routine skill, float seconds);
    Routine Idle(float seconds);

    float Uniform(float lo, float hi);
    int Pick(int count);
    void Note(const std::string& text);

    std::mt19937_64 rng_;
    Autopilot* pilot_ = nullptr;
    std::unique_ptr<ScreenWalker> walker_;
    std::unique_ptr<hud::LaneRoutePlanner> planner_;
    float played_ = 0.0f;
};

// For `--headless --map N --autoplay chaos=SEED[,minutes=M]`: plays chaos on map N, prints the actions
// taken and the invariants broken, and returns 0 only when none broke.
int RunChaos(World& world, Platform& platform, const AppOptions& options);

}  // namespace hv::app
