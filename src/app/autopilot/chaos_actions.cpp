// The chaos player's actions: what a player can do on a map, each through the player's inputs and the
// on-screen buttons.
#include <algorithm>
#include <cmath>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/chaos.h"
#include "app/autopilot/rig_state.h"
#include "app/autopilot/screen_tap.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "driving/fuel_manager.h"
#include "driving/vehicle_handler.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "hud/minimap/lane_route.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {
namespace {

// A copy of the helper in chaos.cpp; each sits in an unnamed namespace, so the two do not clash at
// link time.
bool Coupled() {
    const core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
    return trucks != nullptr && trucks->IsActiveVehicleCoupled();
}

// A screen change or a respawn needs a moment of real time to show.
constexpr float kSettle = 0.6f;

}  // namespace

// The name is taken by value because the routine suspends and uses it afterwards, when a caller's
// temporary could be gone. A button that is not on screen is an ordinary outcome, noted but not a
// break, and then the idle is skipped.
Routine ChaosPlayer::TapIngameButton(std::string action) {
    bool tapped = false;
    co_await TapButton(world(), action, &tapped);
    Note(tapped ? "  tapped " + action : "  " + action + " is not on screen");
    co_await WaitForSecondsRealtime{kSettle};
    if (tapped) co_await Idle(Uniform(0.5f, 2.5f));
}

// The answer is drawn before looking whether a question is open, so this uses up a random number
// either way. With no such answer on screen it returns without waiting, which lets callers await
// it after any button that might ask something.
Routine ChaosPlayer::Answer() {
    // Either answer of a question, as a player who has not quite read it.
    const char* answer = Pick(2) == 0 ? "YesContainer" : "NoContainer";
    if (!AnswerShown(world(), answer)) co_return;
    bool tapped = false;
    co_await TapAnswer(world(), answer, &tapped);
    Note(std::string("  answered ") + (answer[0] == 'Y' ? "yes" : "no"));
    co_await WaitForSecondsRealtime{kSettle};
}

// Matches by prefix, since the rest of the action name changes with the siren. It returns after
// the first match, as the list was read before the tap and may no longer fit the screen.
Routine ChaosPlayer::ToggleSiren() {
    // The siren button names the siren it switches to next.
    for (const std::string& action : ShownButtonActions(world()))
        if (action.rfind("ToggleSiren", 0) == 0) {
            co_await TapIngameButton(action);
            co_return;
        }
    Note("  no siren button on screen");
}

Routine ChaosPlayer::AskTheRadio() {
    co_await TapIngameButton("RadioButton");
    co_await Answer();
}

Routine ChaosPlayer::RespawnCargo() {
    co_await TapIngameButton("RespawnTrailerItems");
    // Away from the yard it asks whether to teleport there.
    co_await Answer();
}

// Presses the input itself instead of looking for an on-screen button, so unlike TapIngameButton
// it has no "not on screen" outcome.
Routine ChaosPlayer::ControllerButton(std::string button) {
    co_await PressInputButton(button);
    Note("  pressed " + button);
    co_await WaitForSecondsRealtime{kSettle};
}

// Three borrowed skills in a row, each with its own time limit: return, couple, leave the bay. The
// return may be cut off short of the yard, and coupling is still tried from wherever the truck
// then stands. Whether it worked is read from the coupled state, because Borrow does not tell a
// finished skill from one stopped by its limit.
Routine ChaosPlayer::CoupleTrailer() {
    // Trailers wait at the yard: far from it, drive back first.
    const GameObject* gate = world().Find("Yard Gate");
    Transform* truck = TruckTransform();
    // Measured flat, so a difference in height does not count. Without a gate object or a truck
    // the drive back is skipped.
    if (gate != nullptr && truck != nullptr &&
        glm::distance(Flat3(gate->transform().position()), Flat3(truck->position())) > 200.0f) {
        Note("  driving back to the yard");
        co_await Borrow(pilot_->ReturnToYard(), Uniform(30.0f, 90.0f));
    }
    co_await Borrow(pilot_->Couple(), 110.0f);
    Note(Coupled() ? "  coupled" : "  not coupled");
    if (Coupled()) co_await Borrow(pilot_->LeaveTheBay(), 60.0f);
}

Routine ChaosPlayer::HaulForAWhile() {
    co_await Borrow(pilot_->Haul(), Uniform(10.0f, 30.0f));
}

// Goes through the truck screen as a player would: open it, select a truck, buy it if it is locked
// and can be bought, then press play. With fewer than two trucks there is nothing to change, so it
// returns at once.
Routine ChaosPlayer::ChangeTruck() {
    const driving::VehicleManager* trucks = driving::VehicleManager::Instance();
    if (trucks == nullptr || trucks->roster.size() < 2) co_return;
    bool tapped = false;
    co_await TapButton(world(), "ShowBikeSelect", &tapped);
    if (!tapped) {
        Note("  the truck button is not on screen");
        co_return;
    }
    co_await WaitForSecondsRealtime{kSettle};
    // Another truck; now and then the one in use again (a change and back).
    int pick = Pick(static_cast<int>(trucks->roster.size()));
    // With four trucks and truck 3 in use, index 3 is drawn one time in four and kept in a third
    // of those cases, so about 1 in 12 choices stay put. Otherwise it moves on to (3 + 1) % 4 = 0;
    // the remainder keeps the index inside the roster.
    if (pick == trucks->ActiveVehicleIndex() && Pick(3) != 0)
        pick = (pick + 1) % static_cast<int>(trucks->roster.size());
    co_await TapButton(world(), "TruckIconSelect", &tapped, pick);
    co_await WaitForSecondsRealtime{0.3f};
    // Tries to buy only a truck that cannot be used yet and whose unlock button is showing. Asking
    // CanUseVehicle again after the tap tells a purchase from a refusal.
    if (!trucks->CanUseVehicle(pick) && ButtonShown(world(), "UnlockPressedOnTruckWithParam", pick)) {
        co_await TapButton(world(), "UnlockPressedOnTruckWithParam", &tapped, pick);
        Note("  bought truck " + std::to_string(pick + 1) + (trucks->CanUseVehicle(pick) ? "" : ": refused"));
        co_await WaitForSecondsRealtime{0.3f};
    }
    co_await TapButton(world(), "PlayPressedOnTruckWithParam", &tapped, pick);
    Note("  " + std::string(tapped ? "play with truck " : "no play button for truck ") +
         std::to_string(pick + 1));
    co_await WaitForSecondsRealtime{kSettle};
}

// Builds a list of points, follows it frame by frame, and ends at the time limit, on arrival, when
// the truck is gone, or at the second time it is held up. It does not report which, so callers
// that care look at the state themselves or set a flag in `arrived`.
Routine ChaosPlayer::DriveTowards(glm::vec3 goal, float seconds, float cruise,
                                  std::function<bool()> arrived) {
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    // Made on the first drive and kept, since the player stays on one map for the whole run. If
    // there are no lanes for the map it stays null and the drive goes straight for the goal.
    if (planner_ == nullptr) {
        const auto* traffic = WorldInstance<TrafficLaneManager>::Instance();
        if (traffic != nullptr && map < static_cast<int>(traffic->trafficData.size()))
            planner_ =
                std::make_unique<hud::LaneRoutePlanner>(traffic->trafficData[static_cast<std::size_t>(map)]);
    }
    std::vector<glm::vec3> path;
    if (planner_ != nullptr && !planner_->empty()) {
        const hud::LaneRoute route = planner_->FindRoute(truck->position(), goal, truck->forward());
        if (route.found) path = route.points;
    }
    // Without a route the path is just truck and goal, a straight line. With one, the goal is
    // added after the last lane point, for places that lie off the lanes.
    if (path.empty()) path.push_back(truck->position());
    path.push_back(goal);
    // A wrapping map's world shifts under the truck at the edge: the goal moves with it.
    glm::vec3 last = truck->position();
    float heldUp = 0.0f;
    int backedOff = 0;
    for (float t = 0.0f; t < seconds; t += time().deltaTime) {
        // Fetched again every frame, because the truck may be changed or gone after a wait. An
        // empty `arrived` is allowed and means the drive has no early end.
        truck = TruckTransform();
        if (truck == nullptr || (arrived && arrived())) break;
        const glm::vec3 jump = truck->position() - last;
        // No truck drives 500 m in a frame, so a step that long is a shift. Going from x = 1000 to
        // x = -1000 gives a jump of -2000, and a goal at 1060 becomes -940, still 60 m ahead.
        if (glm::length(Flat3(jump)) > 500.0f)
            for (glm::vec3& p : path) p += jump;
        last = truck->position();
        pilot_->Apply(
            FollowPath(path, truck->position(), truck->forward(), TruckSpeed(), 12.0f, cruise, false, false));
        // Any frame at 0.5 or faster sets the count back to zero, so only five unbroken seconds of
        // standing count as held up. backedOff is never reset, so the second hold-up ends the
        // drive even if the truck moved well in between.
        heldUp = std::abs(TruckSpeed()) < 0.5f ? heldUp + time().deltaTime : 0.0f;
        if (heldUp > 5.0f) {
            if (++backedOff > 1) break;
            heldUp = 0.0f;
            co_await pilot_->BackUp(8.0f);
        }
        co_await NextFrame{};
    }
    // Every way out of the loop leaves the last driving pedals applied, so they are replaced here
    // with stopping ones.
    pilot_->Apply(StoppingPedals(TruckSpeed()));
}

Routine ChaosPlayer::DriveIntoWater() {
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    const BoxCollider* nearest = nullptr;
    // Starting from the limit instead of a huge number makes this both the search radius and the
    // running minimum: water 1500 m away or more is never chosen.
    float best = 1500.0f;
    for (const BoxCollider* box : world().FindObjectsOfType<BoxCollider>())
        if (box->gameObject().tag() == "Water") {
            const float d = glm::distance(Flat3(box->transform().position()), Flat3(truck->position()));
            if (d < best) {
                best = d;
                nearest = box;
            }
        }
    if (nearest == nullptr) {
        Note("  no water within 1.5 km");
        co_return;
    }
    const BoxCollider* water = nearest;
    Note("  heading for " + water->gameObject().name());
    const glm::vec3 middle = water->transform().position();
    // Arrival means the truck is within half the box's size of its middle along x and z; height is
    // ignored. The box's position is read anew at each call instead of using `middle`.
    co_await DriveTowards(middle, 120.0f, 14.0f, [water] {
        const Transform* t = TruckTransform();
        if (t == nullptr) return true;
        const glm::vec3 local = t->position() - water->transform().position();
        const glm::vec3 half = water->size() * 0.5f;
        return std::abs(local.x) < half.x && std::abs(local.z) < half.z;
    });
    co_await Idle(4.0f);
}

// The map is taken as a square centred on the origin, with edges at plus and minus half of
// mapSize. It aims 60 m past the nearest edge, so that the truck is still being driven forward
// when it crosses.
Routine ChaosPlayer::DriveOverTheEdge() {
    Transform* truck = TruckTransform();
    const driving::VehicleManager* trucks = driving::VehicleManager::Instance();
    const driving::VehicleData* active =
        trucks != nullptr ? trucks->VehicleAt(trucks->ActiveVehicleIndex()) : nullptr;
    if (truck == nullptr || active == nullptr || active->carScript == nullptr) co_return;
    const float half = active->carScript->mapSize * 0.5f;
    // The nearest edge, and a point well past it.
    const glm::vec3 p = truck->position();
    // The order is +x, -x, +z, -z, and the tests on `side` below depend on it. With half = 1000
    // and the truck at x = 900, z = -200 the distances are 100, 1900, 1200 and 800, so side 0 wins
    // and the goal is x = 1060 with z unchanged.
    const float toEdge[4] = {half - p.x, half + p.x, half - p.z, half + p.z};
    const int side = static_cast<int>(std::min_element(toEdge, toEdge + 4) - toEdge);
    glm::vec3 goal = p;
    if (side == 0) goal.x = half + 60.0f;
    if (side == 1) goal.x = -half - 60.0f;
    if (side == 2) goal.z = half + 60.0f;
    if (side == 3) goal.z = -half - 60.0f;
    Note(std::string("  ") + (Coupled() ? "with" : "without") + " a trailer, " +
         std::to_string(static_cast<int>(toEdge[side])) + " m to the edge");
    const glm::vec3 start = p;
    bool wrapped = false;
    // `wrapped` is captured by reference, as it has to be read after the drive; it lives in this
    // routine, which waits for the drive to end. From x = 900 to x = -1000 is 1900 m, more than
    // half = 1000, while the short way to the edge stays well under that. Once set it stays set.
    co_await DriveTowards(goal, 150.0f, 18.0f, [&wrapped, start, half] {
        const Transform* t = TruckTransform();
        if (t == nullptr) return true;
        // Through the edge the truck comes out on the far side.
        wrapped = wrapped || glm::length(Flat3(t->position() - start)) > half;
        return wrapped;
    });
    if (wrapped) {
        Note("  over the edge");
        // A few seconds more beyond the edge, with no arrival test, so that the checks also see
        // the truck driving after the crossing.
        co_await DriveTowards(TruckTransform()->position() + TruckTransform()->forward() * 60.0f, 6.0f, 12.0f,
                              {});
    } else {
        Note("  did not reach the edge");
    }
}

Routine ChaosPlayer::RunDry() {
    // A tank lasts miles of driving, more than a short run has: this one stand-in for the long drive
    // leaves a few metres of fuel, and the truck drives on until it runs out.
    driving::FuelManager* fuel = driving::FuelManager::Instance();
    Transform* truck = TruckTransform();
    if (fuel == nullptr || truck == nullptr) co_return;
    // The minimum keeps a tank that is already lower from being filled up to 0.01.
    fuel->SetFuel(std::min(fuel->RemainingFuel(), 0.01f));
    const glm::vec3 ahead = truck->position() + Flat(truck->forward()) * 200.0f;
    co_await DriveTowards(ahead, 30.0f, 10.0f, [] { return FrontScreen() == core::ScreenType::OutOfFuel; });
    Note(FrontScreen() == core::ScreenType::OutOfFuel ? "  ran dry" : "  still driving");
}

Routine ChaosPlayer::RamTraffic() {
    Transform* truck = TruckTransform();
    // A missing truck also gives a null physics world, so the single test below covers both.
    PhysicsWorld* physics = truck != nullptr ? PhysicsWorld::Of(world()) : nullptr;
    if (physics == nullptr) co_return;
    const Collider* target = nullptr;
    float best = 1e30f;
    for (const Collider* car : physics->OverlapSphere(truck->position(), 200.0f, TrafficLayers())) {
        const float d = glm::distance(car->transform().position(), truck->position());
        if (d < best) {
            best = d;
            target = car;
        }
    }
    if (target == nullptr) {
        Note("  no traffic within 200 m");
        co_return;
    }
    const GameObject* car = &target->gameObject();
    Note("  at " + car->name() + ", " + std::to_string(static_cast<int>(best)) + " m away");
    // Full speed at where the car is now, aiming again as it moves.
    for (float t = 0.0f; t < 25.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr || car->isDestroyed() || !car->activeInHierarchy()) break;
        const glm::vec3 at = car->transform().position();
        if (glm::distance(at, truck->position()) < 6.0f) {
            Note("  hit");
            break;
        }
        pilot_->Apply(FollowPath({truck->position(), at}, truck->position(), truck->forward(), TruckSpeed(),
                                 4.0f, 20.0f));
        co_await NextFrame{};
    }
    co_await Idle(2.0f);
}

// One of three ways, equally likely. None of them has to end in driving: Play always follows an
// action with BackToDriving, which finds the way out of whatever screen is left open.
Routine ChaosPlayer::PauseAndResume() {
    switch (Pick(3)) {
        case 0: {
            co_await TapIngameButton("PauseGame");
            co_await WaitForSecondsRealtime{Uniform(0.5f, 3.0f)};
            co_await TapIngameButton("UnPauseGame");
            break;
        }
        case 1: {
            // The back key pauses; again, the back screen opens over the pause.
            co_await ControllerButton("btn_select");
            co_await ControllerButton("btn_select");
            break;
        }
        default: {
            co_await TapIngameButton("PauseGame");
            // Any button of the pause screen; the way back to driving is found afterwards.
            const char* buttons[] = {"ToggleHandedMode", "ChangeControls", "MoreGames",     "UnPauseGame",
                                     "ShowOptions",      "ShowMainMenu",   "ShowBikeSelect"};
            // The number drawn must match the seven names above; a button added there without
            // raising it would never be pressed.
            co_await TapIngameButton(buttons[Pick(7)]);
            break;
        }
    }
}

// Pause follows the loss of focus and is lifted before focus returns, so the two pairs nest. The
// wait between them is in real time, so it passes even if the game's own clock has stopped.
Routine ChaosPlayer::LoseFocus() {
    // What the platform tells the game when another window takes over, and when the player is back.
    world().SendApplicationFocus(false);
    world().SendApplicationPause(true);
    Note("  focus lost");
    co_await WaitForSecondsRealtime{Uniform(0.5f, 3.0f)};
    world().SendApplicationPause(false);
    world().SendApplicationFocus(true);
    Note("  focus back");
    co_await WaitForSecondsRealtime{kSettle};
}

}  // namespace hv::app
